#include "model/exchange/IcuTextTransform.h"

#include <algorithm>

#include <unicode/locdspnm.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/udata.h>
#include <unicode/uniset.h>
#include <unicode/ures.h>

namespace markat::exchange {
namespace {

// Latin-ASCII leaves currency signs alone; these have a common spelled-out form.
constexpr char16_t kSignRules[] = u"€ > EUR;";
// The romanisations write primes for soft and hard signs, and marks no letter takes;
// an envelope carries neither (and code page 437 has neither).
constexpr char16_t kMarkRules[] = u"[\u02B9\u02BA\u2032\u2033 [:Mn:]] > ;";

icu::UnicodeString fromUtf8(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::unique_ptr<icu::Transliterator> fromRules(const char* id, const char16_t* rules, UErrorCode& status) {
  UParseError parseError;
  return std::unique_ptr<icu::Transliterator>(
      icu::Transliterator::createFromRules(id, icu::UnicodeString(rules), UTRANS_FORWARD, parseError, status));
}

// The alpha-2 code of an ISO 3166 alpha-3 one (DEU, gbr), empty for none.
std::string alpha2Of(std::string_view alpha3) {
  if (alpha3.size() != 3) return {};
  std::string upper(alpha3);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const char* const* code = uloc_getISOCountries(); *code; ++code)
    if (upper == uloc_getISO3Country((std::string("_") + *code).c_str())) return *code;
  return {};
}

// The language of a tag, its likely one for a region alone ("und-BG" gives "bg").
std::string languageOf(const std::string& tag) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  if (U_FAILURE(status)) return {};
  locale.addLikelySubtags(status);
  return U_FAILURE(status) ? std::string() : std::string(locale.getLanguage());
}

// Whether ICU names regions in a language, not falling back on its default one's names.
bool namesRegionsIn(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUResourceBundlePointer names(
      ures_open(U_ICUDATA_NAME U_TREE_SEPARATOR_STRING "region", locale.c_str(), &status));
  return U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
}

// The languages ICU's territory data has as official in a region, nationally or de facto
// (Irish and English for Ireland), that it names regions in, as tags ("sr-Latn"); none for
// a region it lacks.
std::vector<std::string> officialLanguages(const char* region) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUResourceBundlePointer data(ures_openDirect(nullptr, "supplementalData", &status));
  icu::LocalUResourceBundlePointer territories(ures_getByKey(data.getAlias(), "territoryInfo", nullptr, &status));
  icu::LocalUResourceBundlePointer languages(ures_getByKey(territories.getAlias(), region, nullptr, &status));
  std::vector<std::string> official;
  for (int32_t i = 0; U_SUCCESS(status) && i < ures_getSize(languages.getAlias()); ++i) {
    UErrorCode each = U_ZERO_ERROR;
    icu::LocalUResourceBundlePointer language(ures_getByIndex(languages.getAlias(), i, nullptr, &each));
    icu::LocalUResourceBundlePointer said(ures_getByKey(language.getAlias(), "officialStatus", nullptr, &each));
    int32_t length = 0;
    const UChar* text = ures_getString(said.getAlias(), &length, &each);
    if (U_FAILURE(each)) continue;
    const icu::UnicodeString statusText(text, length);
    std::string tag = ures_getKey(language.getAlias());
    if ((statusText != u"official" && statusText != u"de_facto_official") || !namesRegionsIn(tag)) continue;
    std::replace(tag.begin(), tag.end(), '_', '-');
    official.push_back(std::move(tag));
  }
  return official;
}

}  // namespace

std::unique_ptr<IcuTextTransform> IcuTextTransform::create(std::string_view keptUtf8, std::string& problem) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> marks = fromRules("markat-marks", kMarkRules, status);
  std::unique_ptr<icu::Transliterator> signs = fromRules("markat-signs", kSignRules, status);
  std::unique_ptr<icu::Transliterator> ascii(icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) {
    problem = std::string("ICU has no Latin transliteration: ") + u_errorName(status);
    return nullptr;
  }
  // Case and accents aside: "germany" and "Österreich" name countries as well.
  collator->setStrength(icu::Collator::PRIMARY);
  icu::UnicodeSet reduced(0, 0x7F);
  reduced.addAll(fromUtf8(keptUtf8));
  reduced.complement();
  signs->adoptFilter(reduced.clone());
  ascii->adoptFilter(reduced.clone());
  std::unique_ptr<IcuTextTransform> transform(new IcuTextTransform());
  transform->steps_.push_back(std::move(marks));
  transform->steps_.push_back(std::move(signs));
  transform->steps_.push_back(std::move(ascii));
  transform->collator_ = std::move(collator);
  if (!transform->romanisation("")) {
    problem = "ICU has no Any-Latin transliteration";
    return nullptr;
  }
  return transform;
}

IcuTextTransform::~IcuTextTransform() = default;

// NFC first, so that decomposed accents (as macOS writes them) stay kept letters; then
// the romanisation, and Any-Latin for whatever it left.
icu::Transliterator* IcuTextTransform::romanisation(const std::string& languages) {
  auto known = chosen_.find(languages);
  if (known != chosen_.end()) return known->second;
  // The first language with a system of its own: a file's "en" says nothing of how to
  // read Cyrillic, the country's language after it does.
  icu::Transliterator* chosen = nullptr;
  for (std::size_t at = 0; at < languages.size() && !chosen;) {
    std::size_t end = std::min(languages.find(' ', at), languages.size());
    chosen = systemOf(languages.substr(at, end - at));
    at = end + 1;
  }
  if (!chosen) chosen = system("", "NFC; Any-Latin; NFC");
  chosen_.emplace(languages, chosen);
  return chosen;
}

// The romanisation of one language as ICU names it after the language (BGN/PCGN or
// UNGEGN), or ICU's own for a reading in kana, capitalised as names are; nullptr for
// a language with none.
icu::Transliterator* IcuTextTransform::systemOf(const std::string& tag) {
  UErrorCode tagStatus = U_ZERO_ERROR;
  const std::string script = icu::Locale::forLanguageTag(tag, tagStatus).getScript();
  if (script == "Hrkt" || script == "Kana" || script == "Hira")
    return system("Hrkt", "NFC; Hiragana-Latin; Katakana-Latin; Any-Latin; Any-Title; NFC");
  const std::string code = languageOf(tag);
  if (code.empty()) return nullptr;
  icu::UnicodeString name;
  icu::Locale(code.c_str()).getDisplayLanguage(icu::Locale::getEnglish(), name);
  std::string english;
  name.toUTF8String(english);
  for (const char* suffix : {"-Latin/UNGEGN", "-Latin/BGN"})
    if (icu::Transliterator* found = system(code + suffix, "NFC; " + english + suffix + "; Any-Latin; NFC")) return found;
  return nullptr;
}

// The transform of an ICU id, made once under key; nullptr (remembered too) where ICU has none.
icu::Transliterator* IcuTextTransform::system(const std::string& key, const std::string& id) {
  auto known = systems_.find(key);
  if (known != systems_.end()) return known->second.get();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(
      icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
  if (U_FAILURE(status)) made.reset();
  return systems_.emplace(key, std::move(made)).first->second.get();
}

std::optional<std::string> IcuTextTransform::toLatin(std::string_view utf8, std::string_view languages) {
  icu::Transliterator* first = romanisation(std::string(languages));
  if (!first) return std::nullopt;
  icu::UnicodeString text = fromUtf8(utf8);
  first->transliterate(text);
  for (auto& step : steps_) step->transliterate(text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

const IcuTextTransform::CountryNames& IcuTextTransform::countryNames(const std::string& language) {
  auto known = countryNames_.find(language);
  if (known != countryNames_.end()) return known->second;
  CountryNames names;
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale display = icu::Locale::forLanguageTag(language, status);
  // The short names too: "UK", "US".
  UDisplayContext shortNames = UDISPCTX_LENGTH_SHORT;
  std::unique_ptr<icu::LocaleDisplayNames> shortDisplay(icu::LocaleDisplayNames::createInstance(display, &shortNames, 1));
  if (U_SUCCESS(status)) {
    for (const char* const* code = icu::Locale::getISOCountries(); *code; ++code) {
      icu::UnicodeString name, shortName;
      icu::Locale("", *code).getDisplayCountry(display, name);
      if (shortDisplay) shortDisplay->regionDisplayName(*code, shortName);
      // ICU falls back to the code itself where it has no name in that language.
      for (const icu::UnicodeString& each : {name, shortName})
        if (each.length() > 0 && each != icu::UnicodeString(*code)) names.emplace_back(*code, each);
    }
  }
  return countryNames_.emplace(language, std::move(names)).first->second;
}

// English, then the languages of the tags in turn, each once: a tag's language, and for a
// region alone ("und-IE") its likely language, then those official there (Irish: "Éire").
const std::vector<std::string>& IcuTextTransform::searchLanguages(const std::string& tags) {
  auto known = searchLanguages_.find(tags);
  if (known != searchLanguages_.end()) return known->second;
  std::vector<std::string> languages{"en"};
  auto add = [&](std::string language) {
    if (!language.empty() && std::find(languages.begin(), languages.end(), language) == languages.end())
      languages.push_back(std::move(language));
  };
  for (std::size_t at = 0; at < tags.size();) {
    const std::size_t end = std::min(tags.find(' ', at), tags.size());
    const std::string tag = tags.substr(at, end - at);
    at = end + 1;
    add(languageOf(tag));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    if (U_SUCCESS(status) && std::string_view(locale.getLanguage()).empty() && *locale.getCountry())
      for (std::string& official : officialLanguages(locale.getCountry())) add(std::move(official));
  }
  return searchLanguages_.emplace(tags, std::move(languages)).first->second;
}

std::optional<std::string> IcuTextTransform::countryCode(std::string_view name, std::string_view languages) {
  if (std::string code = alpha2Of(name); !code.empty()) return code;
  icu::UnicodeString wanted = fromUtf8(name);
  for (const std::string& language : searchLanguages(std::string(languages))) {
    for (const auto& [code, countryName] : countryNames(language)) {
      UErrorCode status = U_ZERO_ERROR;
      if (collator_->compare(wanted, countryName, status) == UCOL_EQUAL && U_SUCCESS(status)) return code;
    }
  }
  return std::nullopt;
}

}  // namespace markat::exchange
