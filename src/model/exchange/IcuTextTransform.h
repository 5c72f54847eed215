#pragma once
// The Latin transform with ICU: the romanisation of the first language asked for that
// ICU has one for, then Any-Latin for the rest of the text (so that a Greek or Cyrillic
// name becomes Latin as a whole), then Latin-ASCII for the letters outside the kept set. And country names in
// any language, from ICU's display names. Lives in markat_translit.so and in the tests,
// never in the program itself.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unicode/coll.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "model/exchange/TextTransform.h"

namespace markat::exchange {

class IcuTextTransform : public TextTransform {
 public:
  // nullptr with problem set when ICU lacks a transform.
  static std::unique_ptr<IcuTextTransform> create(std::string_view keptUtf8, std::string& problem);
  ~IcuTextTransform() override;
  std::optional<std::string> toLatin(std::string_view utf8, std::string_view languages) override;
  std::optional<std::string> countryCode(std::string_view name, std::string_view languages) override;

 private:
  using CountryNames = std::vector<std::pair<std::string, icu::UnicodeString>>;
  IcuTextTransform() = default;
  icu::Transliterator* romanisation(const std::string& languages);
  icu::Transliterator* systemOf(const std::string& tag);
  icu::Transliterator* system(const std::string& key, const std::string& id);
  const CountryNames& countryNames(const std::string& language);
  const std::vector<std::string>& searchLanguages(const std::string& tags);

  std::vector<std::unique_ptr<icu::Transliterator>> steps_;  // after the romanisation
  // Each system once, by language; and the one chosen for each list of languages asked for.
  std::map<std::string, std::unique_ptr<icu::Transliterator>> systems_;
  std::map<std::string, icu::Transliterator*> chosen_;
  std::map<std::string, CountryNames> countryNames_;
  std::map<std::string, std::vector<std::string>> searchLanguages_;  // by the tags asked for
  std::unique_ptr<icu::Collator> collator_;
};

}  // namespace markat::exchange
