#include "model/exchange/IcuTextTransform.h"

#include <unicode/translit.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

namespace markat::exchange {
namespace {

// Latin-ASCII leaves currency signs alone; these have a common spelled-out form.
constexpr char16_t kSignRules[] = u"€ > EUR;";

}  // namespace

std::unique_ptr<IcuTextTransform> IcuTextTransform::create(std::string_view keptUtf8, std::string& problem) {
  UErrorCode status = U_ZERO_ERROR;
  // NFC first, so that decomposed accents (as macOS writes them) stay kept letters.
  std::unique_ptr<icu::Transliterator> latin(
      icu::Transliterator::createInstance("NFC; Any-Latin; NFC", UTRANS_FORWARD, status));
  std::unique_ptr<icu::Transliterator> ascii(icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
  UParseError parseError;
  std::unique_ptr<icu::Transliterator> signs(
      icu::Transliterator::createFromRules("markat-signs", icu::UnicodeString(kSignRules), UTRANS_FORWARD, parseError, status));
  if (U_FAILURE(status)) {
    problem = std::string("ICU has no Latin transliteration: ") + u_errorName(status);
    return nullptr;
  }
  icu::UnicodeSet reduced(0, 0x7F);
  reduced.addAll(icu::UnicodeString::fromUTF8(icu::StringPiece(keptUtf8.data(), static_cast<int32_t>(keptUtf8.size()))));
  reduced.complement();
  signs->adoptFilter(reduced.clone());
  ascii->adoptFilter(reduced.clone());
  std::unique_ptr<IcuTextTransform> transform(new IcuTextTransform());
  transform->steps_.push_back(std::move(latin));
  transform->steps_.push_back(std::move(signs));
  transform->steps_.push_back(std::move(ascii));
  return transform;
}

IcuTextTransform::~IcuTextTransform() = default;

std::optional<std::string> IcuTextTransform::toLatin(std::string_view utf8) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  for (auto& step : steps_) step->transliterate(text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace markat::exchange
