// Characters outside code page 437 become Latin ones; those it has are kept.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "model/exchange/Cp437Transliterator.h"
#include "model/exchange/ExchangeTestSupport.h"
#include "model/exchange/ModuleTextTransform.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// One text for toCp437. The label names the test, so it has to be unique within the list;
// caseLabel turns it into the suffix gtest shows.
struct TranslitCase {
  std::string label;
  std::string utf8;
  std::string expected;  // UTF-8 of the code page 437 result
  // Tells whether the text itself was altered, not whether it looks different: "Jose" with a
  // combining accent comes out as "José" and still counts as changed, while "Straße" does not.
  bool changed;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// Failures then show the label instead of a dump of the bytes.
void PrintTo(const TranslitCase& c, std::ostream* os) { *os << c.label; }

class Transliteration : public ::testing::TestWithParam<TranslitCase> {};

TEST_P(Transliteration, GivesCodePage437) {
  // Starts as the opposite of what is expected, so a toCp437 that never sets the flag fails in
  // both the true and the false rows.
  bool changed = !GetParam().changed;
  std::string out = test::icuTransliterator().toCp437(GetParam().utf8, changed);
  // The result is in code page 437; turning it back to UTF-8 lets the rows spell what they expect
  // as readable text.
  EXPECT_EQ(platform::toUtf8(out), GetParam().expected);
  EXPECT_EQ(changed, GetParam().changed);
}

// The choice is made word by word. In "Σπίτι φ" the first word holds letters the code page lacks,
// so its Σ and π are romanised too, though both are in the code page; the lone φ stays. ♪ and ◙
// are the glyphs of bytes 0x0D and 0x0A, so they become "?" rather than put a line break into the
// text.
INSTANTIATE_TEST_SUITE_P(
    Exchange, Transliteration,
    ::testing::Values(TranslitCase{"o_slash", "Søren Kierkegaard", "Soren Kierkegaard", true},
                      TranslitCase{"l_stroke", "Łódź", "Lódz", true},
                      TranslitCase{"euro", "5 €", "5 EUR", true},
                      TranslitCase{"sharp_s_kept", "Straße", "Straße", false},
                      TranslitCase{"accents_kept", "José Müller Ñandú", "José Müller Ñandú", false},
                      TranslitCase{"decomposed_accent_kept", "Jose\xCC\x81", "José", true},
                      TranslitCase{"greek_name", "Σωκράτης Παπαδόπουλος", "Sokrátes Papadópoulos", true},
                      TranslitCase{"cyrillic_name", "Иван Петров", "Ivan Petrov", true},
                      TranslitCase{"code_page_437_greek_and_glyph_kept", "φ Street ⌂", "φ Street ⌂", false},
                      TranslitCase{"only_words_outside_code_page_437", "φ Straße Łódź ⌂ π", "φ Straße Lódz ⌂ π", true},
                      TranslitCase{"greek_word_made_latin_whole", "Σπίτι φ", "Spíti φ", true},
                      TranslitCase{"control_byte_glyphs_kept", "☺♥←▼", "☺♥←▼", false},
                      TranslitCase{"no_cr_or_lf_from_their_glyphs", "a♪◙b", "a??b", true},
                      TranslitCase{"no_latin_form", "\xF0\x9F\x98\x80", "?", true},
                      TranslitCase{"malformed_utf8", "A\xFF" "B", "A?B", true}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

struct LanguageCase {
  std::string label;
  std::string utf8;
  // Language tags separated by blanks, in order of preference. "und-RU" names just a country, and
  // an empty string leaves the general romanisation.
  std::string language;
  std::string expected;  // UTF-8 of the code page 437 result
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.label; }

class TransliterationByLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(TransliterationByLanguage, TakesThatLanguagesRomanisation) {
  // Each row has characters the code page lacks, so the flag has to go from false to true.
  bool changed = false;
  std::string out = test::icuTransliterator().toCp437(GetParam().utf8, changed, GetParam().language);
  EXPECT_EQ(platform::toUtf8(out), GetParam().expected);
  EXPECT_TRUE(changed);
}

// The same word shows the effect of the tag: "Тверская" ends in "ya" for ru but in "â" without a
// language, a letter code page 437 has. In "uk ru" the Ukrainian rules win, in "en und-RU" the
// Russian ones, since en brings none.
INSTANTIATE_TEST_SUITE_P(
    Exchange, TransliterationByLanguage,
    ::testing::Values(LanguageCase{"russian", "ул. Тверская", "ru", "ul. Tverskaya"},
                      LanguageCase{"russian_soft_sign_prime_dropped", "Ульяновск", "ru", "Ulyanovsk"},
                      LanguageCase{"russian_by_country", "Тверская", "und-RU", "Tverskaya"},
                      LanguageCase{"without_language_any_latin", "Тверская", "", "Tverskaâ"},
                      // The first language with a romanisation of its own chooses it.
                      LanguageCase{"first_language_without_one_passed_over", "Тверская", "en und-RU", "Tverskaya"},
                      LanguageCase{"first_language_with_one_taken", "Київ", "uk ru", "Kyyiv"},
                      LanguageCase{"ukrainian", "Київ", "uk", "Kyyiv"},
                      LanguageCase{"bulgarian_by_country", "София", "und-BG", "Sofiya"},
                      LanguageCase{"belarusian", "Мінск, вуліца Ўсходняя", "be", "Minsk, vulitsa Wskhodnyaya"},
                      LanguageCase{"belarusian_by_country_prime_dropped", "Гомель", "und-BY", "Homyel"},
                      LanguageCase{"russian_double_prime_dropped_yo_kept", "Объездная, Королёв", "ru", "Obyezdnaya, Korolëv"},
                      LanguageCase{"greek", "Αθήνα", "el", "Athína"},
                      LanguageCase{"no_romanisation_of_its_own", "Łódź", "pl", "Lódz"},
                      LanguageCase{"katakana", "ヤマダ タロウ", "ja-Hrkt", "Yamada Tarou"},
                      LanguageCase{"hiragana", "やまだ たろう", "ja-Hrkt", "Yamada Tarou"}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

struct CountryCase {
  std::string name;
  std::string languages;
  std::string code;  // empty: none
};

void PrintTo(const CountryCase& c, std::ostream* os) { *os << c.name; }

class CountryNames : public ::testing::TestWithParam<CountryCase> {};

TEST_P(CountryNames, GiveTheirCode) {
  std::optional<std::string> code = test::icuTransliterator().countryCode(GetParam().name, GetParam().languages);
  // No code compares as the empty string, which is how the rows write it.
  EXPECT_EQ(code.value_or(""), GetParam().code);
}

// English names are found whatever the language given, as "GERMANY" with fr shows, but
// "Deutschland" with fr is not. Case and accents do not matter ("osterreich"), a country tag such
// as und-FR brings in its language, and three-letter codes count as names.
INSTANTIATE_TEST_SUITE_P(Exchange, CountryNames,
                         ::testing::Values(CountryCase{"Germany", "", "DE"}, CountryCase{"GERMANY", "fr", "DE"},
                                           CountryCase{"Allemagne", "fr", "DE"}, CountryCase{"Deutschland", "de", "DE"},
                                           CountryCase{"osterreich", "de-AT", "AT"}, CountryCase{"Japon", "und-FR", "JP"},
                                           CountryCase{"Deutschland", "fr", ""}, CountryCase{"Narnia", "en", ""},
                                           CountryCase{"DEU", "", "DE"}, CountryCase{"gbr", "", "GB"},
                                           CountryCase{"XQZ", "", ""}),
                         [](const auto& info) { return markat::test::caseLabel({info.param.name, info.param.languages}); });

TEST(Transliteration, TypedCharacterMayBecomeSeveral) {
  EXPECT_EQ(test::icuTransliterator().characterToCp437(U'€'), "EUR");
  // é has a byte of its own in code page 437, so it stays one character, while € grows to three.
  EXPECT_EQ(test::icuTransliterator().characterToCp437(U'é'), "\x82");
  EXPECT_EQ(test::icuTransliterator().characterToCp437(U'ł'), "l");
}

// A transform that records whether it was asked.
class CountingTransform : public TextTransform {
 public:
  explicit CountingTransform(int& calls) : calls_(calls) {}
  std::optional<std::string> toLatin(std::string_view utf8, std::string_view) override {
    ++calls_;
    return std::string(utf8);
  }
  // Gives the same answer each time, so a remembered result and a fresh one look alike; the count
  // tells them apart.
  std::optional<std::string> countryCode(std::string_view, std::string_view) override {
    ++calls_;
    return "DE";
  }

 private:
  // Belongs to the test, because the transform itself is handed over to the transliterator. The
  // counter has to outlive both.
  int& calls_;
};

TEST(Transliteration, TextInCodePage437NeverReachesTheTransform) {
  int calls = 0;
  Cp437Transliterator transliterator(std::make_unique<CountingTransform>(calls));
  // Set to true beforehand, so the check below proves that toCp437 clears the flag.
  bool changed = true;
  EXPECT_EQ(transliterator.toCp437("Gar\xC3\xA7on 12345", changed), "Gar\x87on 12345");
  EXPECT_FALSE(changed);
  EXPECT_EQ(calls, 0);
  // These bytes are ø, which the code page lacks, so this time the transform is asked.
  transliterator.toCp437("\xC3\xB8", changed);
  EXPECT_EQ(calls, 1);
}

TEST(Transliteration, EachCountryNameIsLookedUpOnce) {
  int calls = 0;
  Cp437Transliterator transliterator(std::make_unique<CountingTransform>(calls));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(transliterator.countryCode("Deutschland", "und-FR"), "DE");
  EXPECT_EQ(calls, 1);
  // The languages are part of what is remembered: the same name with another list is a new lookup.
  transliterator.countryCode("Deutschland", "und-US");
  EXPECT_EQ(calls, 2);
}

TEST(Transliteration, ModuleOpensBesideTheProgramOnFirstUse) {
  // The transform is given the characters to leave alone, which is why the ä of "Gärtner" survives
  // next to the romanised "Ivan".
  ModuleTextTransform transform(Cp437Transliterator::keptCharacters());
  // Construction alone must not open the module; the first toLatin does.
  EXPECT_FALSE(transform.loaded());
  std::optional<std::string> latin = transform.toLatin("Иван Gärtner", "");
  ASSERT_TRUE(latin) << transform.problem();
  EXPECT_TRUE(transform.loaded());
  EXPECT_EQ(*latin, "Ivan Gärtner");
}

TEST(Transliteration, WithoutTheTransformUnknownCharactersBecomeQuestionMarks) {
  struct Failing : TextTransform {
    std::optional<std::string> toLatin(std::string_view, std::string_view) override { return std::nullopt; }
    std::optional<std::string> countryCode(std::string_view, std::string_view) override { return std::nullopt; }
    std::string problem() const override { return "no module"; }
  };
  Cp437Transliterator transliterator(std::make_unique<Failing>());
  bool changed = false;
  // ó is in the code page as 0xA2 and needs no transform, so just Ł and ź turn into "?". The
  // literal is split because the d would otherwise be read as another hex digit of the escape.
  EXPECT_EQ(transliterator.toCp437("Łódź", changed), "?\xA2" "d?");
  EXPECT_TRUE(changed);
  EXPECT_EQ(transliterator.problem(), "no module");
}

TEST(Transliteration, ProgramDoesNotLinkIcu) {
  // MARKAT_BINARY has to be a string literal, as it is joined to the command at compile time.
  std::FILE* ldd = ::popen("ldd " MARKAT_BINARY, "r");
  ASSERT_NE(ldd, nullptr);
  std::string libraries;
  std::array<char, 512> chunk;
  while (std::fgets(chunk.data(), chunk.size(), ldd)) libraries += chunk.data();
  // pclose gives the exit status of the command, so an ldd that fails ends the test here.
  ASSERT_EQ(::pclose(ldd), 0) << libraries;
  // Shows that ldd really listed libraries; with empty output the libicu check below would pass
  // without proving anything.
  EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libicu"), std::string::npos) << libraries;
}

}  // namespace
}  // namespace markat::exchange
