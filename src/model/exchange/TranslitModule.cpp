// markat_translit.so: the ICU transform behind the C functions of TranslitModuleAbi.h.
// The module has a C++ runtime of its own, so nothing may be thrown across these functions:
// each catches everything and gives its failure value instead.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/exchange/IcuTextTransform.h"
#include "model/exchange/TranslitModuleAbi.h"

using markat::exchange::IcuTextTransform;

namespace {

// Copies why into problem as a C string of at most problemSize bytes; allocates nothing.
void tellProblem(std::string_view why, char* problem, std::size_t problemSize) noexcept {
  if (!problem || problemSize == 0) return;
  std::size_t n = std::min(why.size(), problemSize - 1);
  std::memcpy(problem, why.data(), n);
  problem[n] = '\0';
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* markat_translit_open(const char* keptUtf8, std::size_t keptLength,
                                                                  char* problem, std::size_t problemSize) {
  try {
    std::string why;
    std::unique_ptr<IcuTextTransform> transform =
        IcuTextTransform::create(std::string_view(keptUtf8, keptLength), why);
    if (!transform) tellProblem(why, problem, problemSize);
    return transform.release();
  } catch (const std::exception& e) {
    tellProblem(e.what(), problem, problemSize);
    return nullptr;
  } catch (...) {
    tellProblem("the transliteration module failed", problem, problemSize);
    return nullptr;
  }
}

__attribute__((visibility("default"))) std::size_t markat_translit_apply(void* transform, const char* languages,
                                                                         const char* utf8, std::size_t length,
                                                                         char* out, std::size_t capacity) {
  try {
    std::optional<std::string> latin =
        static_cast<IcuTextTransform*>(transform)->toLatin(std::string_view(utf8, length), languages);
    if (!latin) return SIZE_MAX;
    if (latin->size() <= capacity) std::memcpy(out, latin->data(), latin->size());
    return latin->size();
  } catch (...) {
    return SIZE_MAX;
  }
}

__attribute__((visibility("default"))) bool markat_translit_country(void* transform, const char* name,
                                                                   std::size_t length, const char* languages,
                                                                   char* code) {
  try {
    std::optional<std::string> found =
        static_cast<IcuTextTransform*>(transform)->countryCode(std::string_view(name, length), languages);
    if (!found || found->size() != 2) return false;
    std::memcpy(code, found->data(), 2);
    return true;
  } catch (...) {
    return false;
  }
}

__attribute__((visibility("default"))) void markat_translit_close(void* transform) {
  delete static_cast<IcuTextTransform*>(transform);
}
}

// The loader takes these through the types of TranslitModuleAbi.h; keep them in step.
static_assert(std::is_same_v<decltype(&markat_translit_open), markat::exchange::translit_abi::Open>);
static_assert(std::is_same_v<decltype(&markat_translit_apply), markat::exchange::translit_abi::Apply>);
static_assert(std::is_same_v<decltype(&markat_translit_country), markat::exchange::translit_abi::Country>);
static_assert(std::is_same_v<decltype(&markat_translit_close), markat::exchange::translit_abi::Close>);
