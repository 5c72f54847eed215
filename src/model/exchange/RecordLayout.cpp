#include "model/exchange/RecordLayout.h"

#include <algorithm>
#include <vector>

#include "model/exchange/LineFitting.h"
#include "model/exchange/StreetLines.h"
#include "model/exchange/Utf8.h"
#include "model/postnet/ZipCode.h"
#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"
#include "model/text/Cp437Upper.h"
#include "platform/Cp437.h"

namespace markat::exchange {
namespace {

bool isBlankByte(unsigned char c) { return c < 0x20 || c == ' ' || c == 0x7F; }

bool isNoBreakSpace(std::string_view utf8, std::size_t at) { return utf8.substr(at, 2) == "\xC2\xA0"; }

std::string joinedClean(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) {
    std::string clean = cleanedText(part);
    if (clean.empty()) continue;
    if (!text.empty()) text += ' ';
    text += clean;
  }
  return text;
}

// The name line of a contact: its full name, else its name parts in the order prefix,
// given, middle, family, suffix; empty when it has neither.
std::string personName(const Contact& contact) {
  std::string name = cleanedText(contact.fullName);
  if (name.empty()) name = joinedClean({contact.prefix, contact.given, contact.middle, contact.family, contact.suffix});
  return name;
}

// Transliteration can bring blanks of its own; code page 437's no-break space (0xFF)
// stays inside a line, as the file had it, and goes at its ends.
std::string cleanedCp437(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    if ((c == ' ' || c == '\xFF') && (out.empty() || (c == ' ' && out.back() == ' '))) continue;
    out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\xFF')) out.pop_back();
  return out;
}

bool isAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

Cp437Text converted(std::string_view utf8, Transliterator& transliterator, std::string_view language) {
  Cp437Text out;
  out.text = cleanedText(utf8);
  // Cleaned ASCII is printable and already code page 437, with nothing left to clean.
  if (isAscii(out.text)) return out;
  out.text = cleanedCp437(transliterator.toCp437(out.text, out.transliterated, language));
  return out;
}

std::string trimmedRight(std::string_view text) { return std::string(app::withoutTrailingSpaces(text)); }

LaidOutRecord finished(std::vector<FittedLine>& lines) {
  LaidOutRecord record;
  for (std::size_t i = 0; i < 5; ++i) {
    record.lines[i].reserve(LineWidth);
    if (i < lines.size()) {
      record.lines[i] = std::move(lines[i].text);
      record.shortened[i] = lines[i].shortened;
      record.transliterated[i] = lines[i].transliterated;
    }
    record.lines[i].resize(LineWidth, ' ');
  }
  return record;
}

std::optional<LaidOutRecord> layOutFixedLines(const std::vector<std::string>& fixed, Transliterator& transliterator) {
  std::vector<FittedLine> lines;
  bool any = false;
  for (std::size_t i = 0; i < 5; ++i) {
    std::string text = fixed[i];
    for (char& c : text)
      if (isBlankByte(static_cast<unsigned char>(c))) c = ' ';
    FittedLine line;
    line.text = trimmedRight(transliterator.toCp437(text, line.transliterated));
    if (line.text.size() > LineWidth) {
      line.text = trimmedRight(line.text.substr(0, LineWidth));
      line.shortened = true;
    }
    any = any || !line.text.empty();
    lines.push_back(std::move(line));
  }
  if (!any) return std::nullopt;
  // An empty line 1 would mark the record deleted: the lines move up instead.
  while (lines.front().text.empty()) lines.erase(lines.begin());
  // So would a leading blank (db::setTypedLine drops them from a typed line 1 the same
  // way; it works on a padded AddressRecord, which has no per-line flags to carry).
  lines.front().text.erase(0, lines.front().text.find_first_not_of(' '));
  return finished(lines);
}

// Whether cleanedText(utf8) would be non-empty.
bool hasText(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (isNoBreakSpace(utf8, i)) {
      ++i;
      continue;
    }
    if (!isBlankByte(c)) return true;
  }
  return false;
}

bool hasFields(const PostalAddress& address) {
  for (const std::string& line : address.streetLines)
    if (hasText(line)) return true;
  return hasText(address.locality) || hasText(address.region) || hasText(address.postcode);
}

// A vCard's ADR may leave its fields empty and say the address in its label alone.
bool hasPostalParts(const PostalAddress& address) { return hasFields(address) || hasText(address.formatted); }

// The non-empty lines of the address's own formatted text, cleaned.
std::vector<std::string> formattedLines(const PostalAddress& address) {
  std::vector<std::string> texts;
  for (std::size_t at = 0; at <= address.formatted.size();) {
    std::size_t end = std::min(address.formatted.find('\n', at), address.formatted.size());
    if (std::string text = cleanedText(std::string_view(address.formatted).substr(at, end - at)); !text.empty())
      texts.push_back(std::move(text));
    at = end + 1;
  }
  return texts;
}

// Blank-separated tags, the empty ones left out.
std::string languageList(std::initializer_list<std::string_view> tags) {
  std::string list;
  for (std::string_view tag : tags) {
    if (tag.empty()) continue;
    if (!list.empty()) list += ' ';
    list += tag;
  }
  return list;
}

// The format of a country named in an address, nullptr for a country none knows.
// fileLanguages: the languages the file gives for the address (blank-separated tags).
const AddressFormat* countryOf(const std::string& text, const AddressFormat& sender, const std::string& fileLanguages,
                               Transliterator& transliterator) {
  if (namesUnitedStates(text)) return findAddressFormat("US");
  if (text.size() == 2)
    if (const AddressFormat* format = findAddressFormat(text)) return format;
  if (const AddressFormat* format = findAddressFormatByName(text)) return format;
  // Names in other languages and other forms are ICU's: the module opens only for them.
  // The file's languages and the sender's first (a book's country names are mostly in
  // them), then those of every country.
  std::optional<std::string> code =
      transliterator.countryCode(text, languageList({fileLanguages, "und-" + std::string(sender.code)}));
  if (!code) code = transliterator.countryCode(text, everyCountrysLanguage());
  return code ? findAddressFormat(*code) : nullptr;
}

void joinLastTwo(std::vector<FormattedLine>& lines) {
  FormattedLine last = std::move(lines.back());
  lines.pop_back();
  FormattedLine& before = lines.back();
  before.text += ", " + last.text;
  before.transliterated = before.transliterated || last.transliterated;
  before.shortened = before.shortened || last.shortened;
  before.holdsLocality = before.holdsLocality || last.holdsLocality;
}

std::string shownUtf8(const Cp437Text& text) { return platform::toUtf8(text.text); }

void leaveOut(AddressParts& parts, std::vector<StreetPart>& kinds, std::size_t i, std::string_view what,
              std::vector<LayoutRemark>& remarks) {
  remarks.push_back(
      {"line left out", std::string(what) + " \"" + shownUtf8(parts.streets[i]) + "\" left out: more than five lines"});
  parts.streets.erase(parts.streets.begin() + static_cast<std::ptrdiff_t>(i));
  kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(i));
}

// The formatted lines, made to leave room for the country line in five.
std::vector<FormattedLine> withinFiveLines(const AddressFormat& format, AddressParts& parts,
                                           std::vector<StreetPart> kinds, bool countryLine,
                                           std::vector<LayoutRemark>& remarks) {
  const std::size_t room = countryLine ? 4 : 5;
  auto tooMany = [&] { return formatAddress(format, parts).size() > room; };
  auto count = [&](StreetPart kind) { return std::count(kinds.begin(), kinds.end(), kind); };
  // A letter reaches the street as well as the box: the box goes first.
  while (tooMany() && count(StreetPart::PoBox) > 0 && count(StreetPart::Street) > 0) {
    auto box = std::find(kinds.begin(), kinds.end(), StreetPart::PoBox);
    leaveOut(parts, kinds, static_cast<std::size_t>(box - kinds.begin()), "PO box", remarks);
  }
  if (tooMany() && count(StreetPart::Street) >= 3) {
    std::size_t third = 0;
    for (int seen = 0; seen < 3; ++third)
      if (kinds[third] == StreetPart::Street && ++seen == 3) break;
    leaveOut(parts, kinds, third, "street line", remarks);
  }
  if (tooMany() && !parts.organisation.text.empty()) {
    remarks.push_back(
        {"company left out", "company \"" + shownUtf8(parts.organisation) + "\" left out: more than five lines"});
    parts.organisation = {};
  }
  while (tooMany() && parts.streets.size() >= 2) {
    Cp437Text last = std::move(parts.streets.back());
    parts.streets.pop_back();
    parts.streets.back().text += ", " + last.text;
    parts.streets.back().transliterated = parts.streets.back().transliterated || last.transliterated;
  }
  std::vector<FormattedLine> lines = formatAddress(format, parts);
  while (lines.size() > room) joinLastTwo(lines);
  return lines;
}

// A line that holds the locality and is too long gives way in the locality, so that the
// region and postcode beside it stay whole.
void fitLocality(const AddressFormat& format, const AddressParts& parts, std::vector<FormattedLine>& lines) {
  const std::string shown =
      format.upper.find('C') != std::string_view::npos ? app::upperCp437(parts.locality.text) : parts.locality.text;
  for (FormattedLine& line : lines) {
    if (!line.holdsLocality || line.text.size() <= LineWidth || shown.empty()) continue;
    std::size_t at = line.text.find(shown);
    std::size_t excess = line.text.size() - LineWidth;
    if (at == std::string::npos || excess >= shown.size()) continue;
    line.text.replace(at, shown.size(), trimmedRight(shown.substr(0, shown.size() - excess)));
    line.shortened = true;
  }
}

// A format without a locality (Japan's Latin one puts the ward in the street) would leave
// it out: it goes under the street instead, unless the region or the format's own text
// already says it (Singapore, Gibraltar).
void keepLocalityTheFormatLacks(const AddressFormat& format, AddressParts& parts, std::vector<StreetPart>& kinds) {
  if (parts.locality.text.empty() || format.format.find("%C") != std::string_view::npos) return;
  const std::string upper = app::upperCp437(parts.locality.text);
  if (upper == app::upperCp437(parts.region.text) || upper == platform::toCp437(format.name) ||
      platform::toCp437(format.format).find(upper) != std::string::npos)
    return;
  parts.streets.push_back(std::move(parts.locality));
  parts.locality = {};
  kinds.push_back(StreetPart::Street);
}

// A place that another country's post serves as one of its regions (Puerto Rico, Guam:
// the USPS's) has its code as the region, in its own format as in that country's; a
// region text that names something else (an island, a state of Micronesia) goes under
// the street. A region that spells such a place out ("Puerto Rico") is its code too.
void placeCodeAsRegion(const AddressFormat& place, const AddressFormat& format, const std::string& countryText,
                       const std::string& region, AddressParts& parts, std::vector<StreetPart>& kinds) {
  // A code needs no look-up; the place's English name is the data's.
  const AddressFormat* named = region.size() > 2 ? findAddressFormatByName(region) : nullptr;
  if (named && named->regionOf == format.code) {
    parts.region = Cp437Text{std::string(named->code)};
    return;
  }
  if (place.regionOf.empty()) return;
  const bool namesPlace = region.empty() || named == &place || app::equalsIgnoringAsciiCase(region, place.code) ||
                          app::equalsIgnoringAsciiCase(region, countryText);
  if (!namesPlace) {
    parts.streets.push_back(std::move(parts.region));
    kinds.push_back(StreetPart::Street);
  }
  parts.region = Cp437Text{std::string(place.code)};
}

std::string takenKind(const PostalAddress& address) {
  if (address.preference > 0) return "the preferred";
  if (address.work) return "the work";
  if (address.home) return "the home";
  return "the first";
}

// The Latin form the file gives of an address (an ALTID alternative), nullptr for none.
const PostalAddress* latinFormOf(const Contact& contact, const PostalAddress& address) {
  if (address.altId.empty()) return nullptr;
  for (const PostalAddress& latin : contact.latinAddresses)
    if (latin.altId == address.altId) return &latin;
  return nullptr;
}

// Whether a text of the address has a character code page 437 lacks.
bool needsTransliteration(const PostalAddress& address, Transliterator& transliterator) {
  auto lacks = [&](const std::string& text) { return converted(text, transliterator, {}).transliterated; };
  return std::any_of(address.streetLines.begin(), address.streetLines.end(), lacks) || lacks(address.locality) ||
         lacks(address.region) || lacks(address.postcode);
}

bool hasNameParts(const Contact& contact) {
  return !joinedClean({contact.prefix, contact.given, contact.middle, contact.family, contact.suffix}).empty();
}

template <typename Test>
bool hasCharacter(std::string_view utf8, Test test) {
  for (std::size_t at = 0; at < utf8.size();)
    if (test(nextUtf8(utf8, at))) return true;
  return false;
}

bool isKana(char32_t ch) { return ch >= 0x3040 && ch <= 0x30FF; }

// Han, Hangul and kana: scripts whose Latin reading a machine cannot know for a name.
bool isCjk(char32_t ch) {
  return isKana(ch) || (ch >= 0x3400 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7AF) || (ch >= 0xF900 && ch <= 0xFAFF) ||
         ch >= 0x20000;
}

// Whether the address has Chinese, Japanese or Korean text, which has no Latin form but
// the one the file gives.
bool hasCjkText(const PostalAddress& address) {
  auto cjk = [](const std::string& text) { return hasCharacter(text, isCjk); };
  return std::any_of(address.streetLines.begin(), address.streetLines.end(), cjk) || cjk(address.locality) ||
         cjk(address.region);
}

// "no Latin form of the address in the file; check lines 2-3": the lines below the name
// that transliteration made; empty when it made none.
std::string noLatinAddressRemark(const LaidOutRecord& record) {
  std::vector<std::size_t> made;
  for (std::size_t i = 1; i < 5; ++i)
    if (record.transliterated[i]) made.push_back(i + 1);
  std::string text = "no Latin form of the address in the file; check line";
  if (made.empty()) return {};
  if (made.size() == 1) return text + " " + std::to_string(made[0]);
  return text + "s " + std::to_string(made.front()) + "-" + std::to_string(made.back());
}

// The name line: the name as the file has it where the PC character set holds it, else
// the Latin form the file gives (an ALTID alternative, then the phonetic fields, kana
// read by ICU), else the name transliterated, a CJK one remarked.
Cp437Text nameLine(const Contact& contact, Transliterator& transliterator, const std::string& language,
                   std::vector<LayoutRemark>& remarks) {
  const std::string name = personName(contact);
  Cp437Text line = converted(name, transliterator, language);
  if (!line.transliterated) return line;
  if (!cleanedText(contact.latinName).empty()) return converted(contact.latinName, transliterator, language);
  const std::string phonetic = joinedClean({contact.phoneticGiven, contact.phoneticMiddle, contact.phoneticFamily});
  if (!phonetic.empty()) return converted(phonetic, transliterator, hasCharacter(phonetic, isKana) ? "ja-Hrkt" : language);
  if (hasCharacter(name, isCjk)) remarks.push_back({"no Latin form", "no Latin form of the name in the file; check line 1"});
  return line;
}

// Whether a formatted text is just the address's fields a line each, the locality and the
// postcode apart where the country's format puts them on one line (as an address book
// writes a label from its fields in an order of its own): the format says it better.
bool onlyItsFieldsApart(const std::vector<std::string>& texts, const PostalAddress& address, const AddressFormat& format) {
  auto same = [](const std::string& field, const std::string& text) {
    return app::equalsIgnoringAsciiCase(cleanedText(field), text);
  };
  auto isLine = [&](const std::string& field) {
    return hasText(field) && std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return same(field, t); });
  };
  auto isField = [&](const std::string& text) {
    return std::any_of(address.streetLines.begin(), address.streetLines.end(),
                       [&](const std::string& line) { return same(line, text); }) ||
           same(address.locality, text) || same(address.region, text) || same(address.postcode, text) ||
           same(address.country, text);
  };
  const std::vector<std::string_view> formatted = formatLines(format);
  const bool oneLine = std::any_of(formatted.begin(), formatted.end(), [](std::string_view line) {
    return line.find("%C") != std::string_view::npos && line.find("%Z") != std::string_view::npos;
  });
  return oneLine && isLine(address.locality) && isLine(address.postcode) && std::all_of(texts.begin(), texts.end(), isField);
}

// The address's own formatted text as record lines when they fit: its last line left
// out when it names the country, which countryLine then stands for.
template <typename NamesCountry, typename Convert>
std::optional<std::vector<FormattedLine>> formattedAddress(const PostalAddress& address, const AddressFormat& format,
                                                           const AddressParts& parts, NamesCountry namesCountry,
                                                           Convert convert,
                                                           const std::optional<FormattedLine>& countryLine) {
  std::vector<std::string> texts = formattedLines(address);
  if (texts.empty()) return std::nullopt;
  const std::string& last = texts.back();
  if (texts.size() > 1 && namesCountry(last)) texts.pop_back();
  if (onlyItsFieldsApart(texts, address, format)) return std::nullopt;
  std::vector<FormattedLine> lines;
  for (const Cp437Text* line : {&parts.name, &parts.organisation})
    if (!line->text.empty()) lines.push_back(FormattedLine{line->text, line->transliterated});
  for (const std::string& text : texts) {
    Cp437Text line = convert(text);
    // A label that begins with the name or the company (an LDIF postal address, an RFC
    // 6350 label) has them once.
    if (lines.size() <= 2 && std::any_of(lines.begin(), lines.end(), [&](const FormattedLine& above) {
          return app::equalsIgnoringAsciiCase(above.text, line.text);
        }))
      continue;
    lines.push_back(FormattedLine{line.text, line.transliterated});
  }
  if (countryLine) lines.push_back(*countryLine);
  if (lines.size() > 5) return std::nullopt;
  for (const FormattedLine& line : lines)
    if (line.text.size() > LineWidth) return std::nullopt;
  return lines;
}
}  // namespace

std::string cleanedText(std::string_view utf8) {
  // Written through a pointer: the text only shrinks, and this runs for every field.
  std::string out(utf8.size(), '\0');
  char* const begin = out.data();
  char* end = begin;
  bool pendingBlank = false;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (isBlankByte(c)) {
      pendingBlank = end != begin;
      continue;
    }
    // A no-break space is kept inside the text (code page 437 has it) and dropped at its ends.
    if (isNoBreakSpace(utf8, i) && end == begin) {
      ++i;
      continue;
    }
    if (pendingBlank) *end++ = ' ';
    pendingBlank = false;
    *end++ = static_cast<char>(c);
  }
  out.resize(static_cast<std::size_t>(end - begin));
  while (out.ends_with(' ') || out.ends_with("\xC2\xA0")) out.resize(out.size() - (out.back() == ' ' ? 1 : 2));
  return out;
}

bool namesUnitedStates(std::string_view country) {
  std::string letters;
  for (char c : country) {
    if (c == '.' || isBlankByte(static_cast<unsigned char>(c))) continue;
    letters += app::upperAscii(c);
  }
  return letters == "US" || letters == "USA" || letters == "UNITEDSTATES" || letters == "UNITEDSTATESOFAMERICA";
}

const PostalAddress* chosenAddress(const Contact& contact, AddressChoice choice) {
  const PostalAddress* preferred = nullptr;
  const PostalAddress* home = nullptr;
  const PostalAddress* work = nullptr;
  const PostalAddress* first = nullptr;
  for (const PostalAddress& address : contact.addresses) {
    if (!hasPostalParts(address)) continue;
    if (!first) first = &address;
    if (!home && address.home) home = &address;
    if (!work && address.work) work = &address;
    if (address.preference > 0 && (!preferred || address.preference < preferred->preference)) preferred = &address;
  }
  if (choice == AddressChoice::Home && home) return home;
  if (choice == AddressChoice::Work && work) return work;
  return preferred ? preferred : home ? home : first;
}

std::string contactName(const Contact& contact) {
  if (!contact.fixedLines.empty()) return cleanedText(contact.fixedLines[0]);
  std::string name = personName(contact);
  if (name.empty()) name = cleanedText(contact.organisation);
  return name;
}

std::optional<LaidOutRecord> layOutContact(const Contact& contact, Transliterator& transliterator,
                                           const LayoutOptions& options) {
  if (!contact.fixedLines.empty()) return layOutFixedLines(contact.fixedLines, transliterator);
  const PostalAddress* address = chosenAddress(contact, options.address);
  if (!address) return std::nullopt;
  std::vector<LayoutRemark> remarks;
  const std::size_t postalAddresses = static_cast<std::size_t>(std::count_if(
      contact.addresses.begin(), contact.addresses.end(), [](const PostalAddress& a) { return hasPostalParts(a); }));
  if (postalAddresses > 1)
    remarks.push_back({"one address of several",
                       std::to_string(postalAddresses) + " addresses: took " + takenKind(*address) + " one"});
  // An address the PC character set lacks takes the Latin form the file gives, as a name
  // does; what the file says of the address itself (its kind, its country) stays.
  PostalAddress latinForm;
  if (const PostalAddress* latin = latinFormOf(contact, *address); latin && needsTransliteration(*address, transliterator)) {
    latinForm = *latin;
    latinForm.preference = address->preference;
    latinForm.home = address->home;
    latinForm.work = address->work;
    if (!hasText(latinForm.country)) latinForm.country = address->country;
    address = &latinForm;
  }

  const AddressFormat* sender = findAddressFormat(options.senderCountry);
  if (!sender) sender = findAddressFormat("US");
  // The languages the file gives for the address and for the contact read its texts first.
  const std::string fileLanguages = languageList({address->language, contact.language});
  // An address said in its label alone has the label's lines for its street, none of
  // them left out (they are joined to fit, as lines of an extended address are); a last
  // line that names a country is its country.
  PostalAddress fromLabel;
  const bool fromItsLabel = !hasFields(*address);
  if (fromItsLabel) {
    fromLabel = *address;
    fromLabel.streetLines = formattedLines(*address);
    fromLabel.poBoxLines = 0;
    if (!hasText(fromLabel.country) && fromLabel.streetLines.size() > 1 &&
        countryOf(fromLabel.streetLines.back(), *sender, fileLanguages, transliterator)) {
      fromLabel.country = std::move(fromLabel.streetLines.back());
      fromLabel.streetLines.pop_back();
    }
    fromLabel.extendedLines = fromLabel.streetLines.size();
    address = &fromLabel;
  }
  const std::string countryText = cleanedText(address->country);
  const AddressFormat* country =
      countryText.empty() ? sender : countryOf(countryText, *sender, fileLanguages, transliterator);
  const AddressFormat& place = country ? *country : *sender;
  // A place the sender's post serves as one of its regions (Puerto Rico from the US) is
  // domestic mail, in the sender's format, with no country line: the USPS wants it so, and
  // a bar code finds its ZIP. The place's own format is for mail from abroad.
  const bool senderRegion = place.regionOf == sender->code;
  const AddressFormat& format = senderRegion ? *sender : place;
  // Then the place's language as the data names it, else its likely one as ICU knows it.
  const std::string countryLanguage =
      !place.language.empty() ? std::string(place.language) : "und-" + std::string(place.code);
  const std::string language = languageList({fileLanguages, countryLanguage});
  auto convert = [&](std::string_view utf8) { return converted(utf8, transliterator, language); };

  AddressParts parts;
  const std::string organisation = cleanedText(contact.organisation);
  const bool isCompany = !organisation.empty() && (contact.isCompany || (!hasNameParts(contact) &&
                                                                         organisation == cleanedText(contact.fullName)));
  parts.name = isCompany ? convert(organisation) : nameLine(contact, transliterator, languageList({contact.language, language}), remarks);
  if (!isCompany && (address->work || (!address->home && postalAddresses == 1) || parts.name.text.empty()))
    parts.organisation = convert(organisation);
  std::vector<StreetPart> kinds;
  for (std::size_t i = 0; i < address->streetLines.size(); ++i) {
    Cp437Text line = convert(address->streetLines[i]);
    if (line.text.empty()) continue;
    parts.streets.push_back(std::move(line));
    kinds.push_back(i < address->poBoxLines                            ? StreetPart::PoBox
                    : i < address->poBoxLines + address->extendedLines ? StreetPart::Extended
                                                                       : StreetPart::Street);
  }
  parts.locality = convert(address->locality);
  parts.region = convert(address->region);
  parts.postcode = convert(address->postcode);
  if (!fromItsLabel) placeCodeAsRegion(place, format, countryText, cleanedText(address->region), parts, kinds);
  keepLocalityTheFormatLacks(format, parts, kinds);

  std::optional<FormattedLine> countryLine;
  if (!country) {
    Cp437Text text = convert(countryText);
    countryLine = FormattedLine{text.text, text.transliterated};
    remarks.push_back({"unknown country",
                       "unknown country \"" + countryText + "\": laid out as an address of " + std::string(sender->code)});
  } else if (country != sender && !senderRegion) {
    countryLine = FormattedLine{platform::toCp437(country->name)};
  }

  std::vector<FormattedLine> lines;
  // A formatted text's last line names the country as the field does, in English or in
  // the file's or the country's language (Deutschland above a country field of DE).
  auto namesCountry = [&](const std::string& text) {
    if ((!countryText.empty() && app::equalsIgnoringAsciiCase(text, countryText)) || namesUnitedStates(text) ||
        findAddressFormatByName(text))
      return true;
    if (!country || text.find_first_of("0123456789") != std::string::npos) return false;
    std::optional<std::string> code =
        transliterator.countryCode(text, languageList({language, "und-" + std::string(sender->code)}));
    return code && *code == country->code;
  };
  std::optional<std::vector<FormattedLine>> given;
  // A place made domestic is laid out from its fields, its code among them: the text that
  // came with it is written for mail from abroad.
  if (!senderRegion || fromItsLabel) given = formattedAddress(*address, format, parts, namesCountry, convert, countryLine);
  if (given) {
    lines = std::move(*given);
  } else {
    lines = withinFiveLines(format, parts, kinds, countryLine.has_value(), remarks);
    fitLocality(format, parts, lines);
    if (countryLine) lines.push_back(*countryLine);
  }
  // Only an address the USPS delivers may end in what POSTNET reads as a ZIP code.
  if (!countryLine && format.code != "US" && format.regionOf != "US" && !lines.empty() && !postnet::scanLineForZip(lines.back().text).empty()) {
    if (lines.size() == 5) joinLastTwo(lines);
    lines.push_back(FormattedLine{platform::toCp437(format.name)});
  }
  std::vector<FittedLine> fitted = fitLines(lines, 5);
  LaidOutRecord record = finished(fitted);
  if (std::string remark = hasCjkText(*address) ? noLatinAddressRemark(record) : ""; !remark.empty())
    remarks.push_back({"no Latin form", std::move(remark)});
  record.remarks = std::move(remarks);
  return record;
}

}  // namespace markat::exchange
