#include "model/exchange/RecordLayout.h"

#include <vector>

#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"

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

struct Cp437Text {
  std::string text;
  bool transliterated = false;
};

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

Cp437Text converted(std::string_view utf8, Transliterator& transliterator) {
  Cp437Text out;
  out.text = cleanedText(utf8);
  // Cleaned ASCII is printable and already code page 437, with nothing left to clean.
  if (isAscii(out.text)) return out;
  out.text = cleanedCp437(transliterator.toCp437(out.text, out.transliterated));
  return out;
}

std::string trimmedRight(std::string_view text) { return std::string(app::withoutTrailingSpaces(text)); }

struct Line {
  std::string text;
  bool transliterated = false;
  bool shortened = false;
};

Line cutLine(Cp437Text part) {
  Line line{std::move(part.text), part.transliterated, false};
  if (line.text.size() > LineWidth) {
    line.text = trimmedRight(line.text.substr(0, LineWidth));
    line.shortened = true;
  }
  return line;
}

// "LOCALITY REGION POSTCODE" in 30 characters, the locality giving way.
Line cityLine(const Cp437Text& locality, const Cp437Text& region, const Cp437Text& postcode) {
  std::string tail = region.text;
  if (!postcode.text.empty()) tail += (tail.empty() ? "" : " ") + postcode.text;
  Line line{locality.text, locality.transliterated || region.transliterated || postcode.transliterated, false};
  if (!tail.empty()) line.text += (line.text.empty() ? "" : " ") + tail;
  if (line.text.size() <= LineWidth) return line;
  line.shortened = true;
  if (tail.size() + 1 >= LineWidth) {
    line.text = trimmedRight(line.text.substr(0, LineWidth));
    return line;
  }
  std::string kept = trimmedRight(locality.text.substr(0, LineWidth - tail.size() - 1));
  line.text = kept.empty() ? tail : kept + " " + tail;
  return line;
}

LaidOutRecord finished(std::vector<Line>& lines) {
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
  std::vector<Line> lines;
  bool any = false;
  for (std::size_t i = 0; i < 5; ++i) {
    std::string text = fixed[i];
    for (char& c : text)
      if (isBlankByte(static_cast<unsigned char>(c))) c = ' ';
    Line line;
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

bool hasPostalParts(const PostalAddress& address) {
  for (const std::string& line : address.streetLines)
    if (hasText(line)) return true;
  return hasText(address.locality) || hasText(address.region) || hasText(address.postcode);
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

const PostalAddress* chosenAddress(const Contact& contact) {
  const PostalAddress* preferred = nullptr;
  const PostalAddress* home = nullptr;
  const PostalAddress* first = nullptr;
  for (const PostalAddress& address : contact.addresses) {
    if (!hasPostalParts(address)) continue;
    if (!first) first = &address;
    if (!home && address.home) home = &address;
    if (address.preference > 0 && (!preferred || address.preference < preferred->preference)) preferred = &address;
  }
  return preferred ? preferred : home ? home : first;
}

std::string contactName(const Contact& contact) {
  if (!contact.fixedLines.empty()) return cleanedText(contact.fixedLines[0]);
  std::string name = personName(contact);
  if (name.empty()) name = cleanedText(contact.organisation);
  return name;
}

std::optional<LaidOutRecord> layOutContact(const Contact& contact, Transliterator& transliterator) {
  if (!contact.fixedLines.empty()) return layOutFixedLines(contact.fixedLines, transliterator);
  const PostalAddress* address = chosenAddress(contact);
  if (!address) return std::nullopt;

  Cp437Text name = converted(personName(contact), transliterator);
  Cp437Text organisation = converted(contact.organisation, transliterator);
  std::vector<Cp437Text> streets;
  for (const std::string& street : address->streetLines) {
    Cp437Text line = converted(street, transliterator);
    if (!line.text.empty()) streets.push_back(std::move(line));
  }
  Cp437Text locality = converted(address->locality, transliterator);
  Cp437Text region = converted(address->region, transliterator);
  Cp437Text postcode = converted(address->postcode, transliterator);
  const bool hasCity = !locality.text.empty() || !region.text.empty() || !postcode.text.empty();
  Cp437Text country;
  if (!namesUnitedStates(cleanedText(address->country))) country = converted(address->country, transliterator);

  bool keepOrganisation = !organisation.text.empty();
  auto count = [&] {
    return !name.text.empty() + keepOrganisation + streets.size() + hasCity + !country.text.empty();
  };
  if (count() > 5) keepOrganisation = false;
  while (count() > 5 && streets.size() >= 2) {
    Cp437Text& before = streets[streets.size() - 2];
    before.text += ", " + streets.back().text;
    before.transliterated = before.transliterated || streets.back().transliterated;
    streets.pop_back();
  }

  std::vector<Line> lines;
  lines.reserve(5);
  if (!name.text.empty()) lines.push_back(cutLine(name));
  if (keepOrganisation) lines.push_back(cutLine(organisation));
  for (Cp437Text& street : streets) lines.push_back(cutLine(std::move(street)));
  if (hasCity) lines.push_back(cityLine(locality, region, postcode));
  if (!country.text.empty()) lines.push_back(cutLine(country));
  return finished(lines);
}

}  // namespace markat::exchange
