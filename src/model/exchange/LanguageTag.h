#pragma once
// The language a file gives for its text (vCard's LANGUAGE, a "Language" column).
#include <string>
#include <string_view>

namespace markat::exchange {

// text as a BCP 47 tag ("ru", "ja-Latn", "pt_BR" as "pt-BR"): a language of two or three
// letters and subtags of up to eight letters and digits; empty for any other text (a
// language's name, "English", says nothing a transform can use).
std::string languageTag(std::string_view text);

}  // namespace markat::exchange
