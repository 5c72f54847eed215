#pragma once
// The C functions that markat_translit.so exports, shared by the module and its loader.
#include <cstddef>

namespace markat::exchange::translit_abi {

// A transform that keeps the characters of keptUtf8; nullptr with problem (a C string
// of at most problemSize bytes) filled when ICU cannot make it.
using Open = void* (*)(const char* keptUtf8, std::size_t keptLength, char* problem, std::size_t problemSize);
// Writes the Latin form of utf8 to out and gives its whole length; when that exceeds
// capacity nothing is written and the caller asks again with room enough. SIZE_MAX when
// the text cannot be transformed. languages is a C string (blank-separated BCP 47 tags, or
// empty).
using Apply = std::size_t (*)(void* transform, const char* languages, const char* utf8, std::size_t length, char* out,
                              std::size_t capacity);
// Writes the two letters of the country that name names, in English or in one of
// languages (a C string of blank-separated tags), to code; false when none does.
using Country = bool (*)(void* transform, const char* name, std::size_t length, const char* languages, char* code);
// None of these functions throws.
using Close = void (*)(void* transform);

inline constexpr const char* OpenName = "markat_translit_open";
inline constexpr const char* ApplyName = "markat_translit_apply";
inline constexpr const char* CountryName = "markat_translit_country";
inline constexpr const char* CloseName = "markat_translit_close";

}  // namespace markat::exchange::translit_abi
