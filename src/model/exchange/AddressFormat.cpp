#include "model/exchange/AddressFormat.h"

#include <algorithm>

#include "model/exchange/PostcodePattern.h"
#include "model/text/AsciiCase.h"
#include "model/text/Cp437Upper.h"
#include "platform/Cp437.h"

namespace markat::exchange {
namespace {

#include "model/exchange/AddressFormats.inc"

struct Token {
  char field = 0;    // a format letter, or 0 for literal text
  std::string text;  // code page 437
  bool transliterated = false;
  bool removed = false;
};

const Cp437Text* fieldText(char field, const AddressParts& parts) {
  switch (field) {
    case 'N': return &parts.name;
    case 'O': return &parts.organisation;
    case 'C': return &parts.locality;
    case 'S': return &parts.region;
    case 'Z': return &parts.postcode;
    default: return nullptr;  // %D and %X: contacts carry neither
  }
}

FormattedLine::Role roleOf(const std::vector<Token>& tokens) {
  for (const Token& token : tokens) {
    if (token.field == 'A') return FormattedLine::Role::Street;
    if (token.field == 'N') return FormattedLine::Role::Name;
    if (token.field == 'O') return FormattedLine::Role::Organisation;
  }
  return FormattedLine::Role::Locality;
}

// An empty field goes with the text that joins it to the field before it, or, first on
// its line, with the text after it: "%C, %S %Z" without a region is "CITY 12345".
void markEmptyFields(std::vector<Token>& tokens) {
  bool fieldBefore = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].field) continue;
    if (tokens[i].text.empty()) {
      tokens[i].removed = true;
      if (i > 0 && !tokens[i - 1].field) tokens[i - 1].removed = true;
      if (!fieldBefore && i + 1 < tokens.size() && !tokens[i + 1].field) tokens[i + 1].removed = true;
    } else {
      fieldBefore = true;
    }
  }
}

// One line of the format as tokens, %A standing for text (the last street line).
std::vector<Token> tokensOf(std::string_view line, const AddressFormat& format, const AddressParts& parts,
                            const Cp437Text& street) {
  std::vector<Token> tokens;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == '%' && at + 1 < line.size()) {
      Token token;
      token.field = line[at + 1];
      const Cp437Text* value = token.field == 'A' ? &street : fieldText(token.field, parts);
      if (value) {
        bool upper = format.upper.find(token.field) != std::string_view::npos;
        token.text = upper ? app::upperCp437(value->text) : value->text;
        token.transliterated = value->transliterated;
      }
      tokens.push_back(std::move(token));
      at += 2;
      continue;
    }
    std::size_t end = line.find('%', at + 1);
    if (end == std::string_view::npos) end = line.size();
    tokens.push_back(Token{0, platform::toCp437(line.substr(at, end - at))});
    at = end;
  }
  markEmptyFields(tokens);
  return tokens;
}

void appendLine(std::vector<FormattedLine>& lines, const std::vector<Token>& tokens) {
  FormattedLine line;
  line.role = roleOf(tokens);
  bool anyField = false, fieldWithText = false;
  for (const Token& token : tokens) {
    anyField = anyField || token.field;
    if (token.removed) continue;
    fieldWithText = fieldWithText || token.field;
    line.holdsLocality = line.holdsLocality || token.field == 'C';
    line.text += token.text;
    line.transliterated = line.transliterated || token.transliterated;
  }
  std::size_t start = line.text.find_first_not_of(' ');
  if (start == std::string::npos || (anyField && !fieldWithText)) return;
  line.text = line.text.substr(start, line.text.find_last_not_of(' ') - start + 1);
  lines.push_back(std::move(line));
}

// A parse of a line: the text of each field letter.
struct Match {
  std::string fields[26];
  int score = -1;
};

bool hasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

// Every word of it has a digit: "75004", "SW1A 2AA", "411 38".
bool isPostcode(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    if (!hasDigit(text.substr(at, end - at))) return false;
    at = end + 1;
  }
  return true;
}

// How likely a parse is: a postcode of the country's pattern, a postcode with a digit,
// a region of one word without digits, then the longest locality (a locality may have
// blanks in it, a region seldom does).
int scoreOf(const Match& match, const AddressFormat& format) {
  const std::string& postcode = match.fields['Z' - 'A'];
  const std::string& region = match.fields['S' - 'A'];
  int score = 0;
  if (!postcode.empty() && matchesPostcodePattern(format, postcode)) score += 8;
  if (postcode.empty() || hasDigit(postcode)) score += 4;
  if (region.find(' ') == std::string::npos && !hasDigit(region)) score += 2;
  return score * 64 + static_cast<int>(match.fields['C' - 'A'].size());
}

void matchFrom(const AddressFormat& format, const std::vector<Token>& tokens, std::size_t token, std::string_view text,
               std::size_t at, Match& current, Match& best) {
  if (token == tokens.size()) {
    if (at != text.size()) return;
    current.score = scoreOf(current, format);
    if (current.score > best.score) best = current;
    return;
  }
  const Token& t = tokens[token];
  if (t.removed) return matchFrom(format, tokens, token + 1, text, at, current, best);
  if (!t.field) {
    if (!app::equalsIgnoringAsciiCase(text.substr(at, t.text.size()), t.text)) return;
    return matchFrom(format, tokens, token + 1, text, at + t.text.size(), current, best);
  }
  for (std::size_t end = at + 1; end <= text.size(); ++end) {
    if (text[at] == ' ' || text[end - 1] == ' ') continue;
    if (t.field >= 'A' && t.field <= 'Z') current.fields[t.field - 'A'] = std::string(text.substr(at, end - at));
    matchFrom(format, tokens, token + 1, text, end, current, best);
  }
  if (t.field >= 'A' && t.field <= 'Z') current.fields[t.field - 'A'].clear();
}

// The best parse of text by a line of the format, with any of its fields left out as
// formatting leaves out empty ones; score -1 when there is none.
Match matchLine(std::string_view formatLine, std::string_view text, const AddressFormat& format) {
  std::vector<Token> tokens = tokensOf(formatLine, format, AddressParts{}, Cp437Text{});
  std::vector<std::size_t> fields;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].field) fields.push_back(i);
  Match best;
  // Each subset of the fields: the more of them a parse finds, the likelier it is.
  for (unsigned absent = 0; absent < (1u << fields.size()) - 1; ++absent) {
    std::vector<Token> variant = tokens;
    for (Token& token : variant) token.removed = false;
    int present = 0;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      bool gone = (absent >> k) & 1;
      variant[fields[k]].text = gone ? "" : "x";
      present += !gone;
    }
    markEmptyFields(variant);
    Match current, found;
    matchFrom(format, variant, 0, text, 0, current, found);
    // A postcode is of the country's pattern or has digits; a line short of fields is
    // read so only when it holds one: else any street line would pass for a locality.
    const std::string& postcode = found.fields['Z' - 'A'];
    if (found.score < 0 || (!postcode.empty() && !isPostcode(postcode) && !matchesPostcodePattern(format, postcode)) ||
        (present < static_cast<int>(fields.size()) && postcode.empty()))
      continue;
    // A postcode of the country's pattern first ("D02 X285", not region D02 and postcode
    // X285), then the parse that finds more fields.
    const bool ofThePattern = !postcode.empty() && matchesPostcodePattern(format, postcode);
    found.score += (ofThePattern ? 1 << 16 : 0) + present * 4096;
    if (found.score > best.score) best = std::move(found);
  }
  return best;
}

}  // namespace

std::vector<std::string_view> formatLines(const AddressFormat& format) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at <= format.format.size();) {
    std::size_t end = std::min(format.format.find("%n", at), format.format.size());
    lines.push_back(format.format.substr(at, end - at));
    at = end + 2;
  }
  if (lines.size() > 1 && lines.back().find("%N") != std::string_view::npos &&
      lines.front().find("%N") == std::string_view::npos)
    std::reverse(lines.begin(), lines.end());
  return lines;
}

ReadAddress readAddressLines(const AddressFormat& format, const std::vector<std::string>& lines) {
  std::vector<std::string_view> below;  // the format's lines under the one with %A, last first
  for (std::string_view line : formatLines(format)) {
    // Only lines with a field a record keeps: contacts carry no %D or %X to read back.
    // The street's own line counts when it shares it ("%A, %S").
    const bool keeps = line.find("%C") != std::string_view::npos || line.find("%S") != std::string_view::npos ||
                       line.find("%Z") != std::string_view::npos;
    if (line.find("%A") != std::string_view::npos) below.clear();
    if (keeps) below.insert(below.begin(), line);
  }
  ReadAddress read;
  std::vector<std::string> rows = lines;
  std::size_t end = rows.size();
  for (std::size_t k = 0; k < below.size() && end > 0; ++k) {
    std::string_view formatLine = below[k];
    // A region of its own line is the one most often left out: when taking the line for
    // it would leave none for a street and the locality still to come, it is taken not.
    if (formatLine == "%S") {
      std::size_t needed = 1 + static_cast<std::size_t>(std::count_if(below.begin() + static_cast<std::ptrdiff_t>(k) + 1, below.end(),
                                                                       [](std::string_view l) { return l.find("%C") != std::string_view::npos; }));
      if (end - 1 < needed) continue;
    }
    Match match = matchLine(formatLine, rows[end - 1], format);
    // Two lines joined to make room ("Seoul, 03187") are read as the two they were.
    if (std::size_t comma = rows[end - 1].rfind(", "); match.score < 0 && comma != std::string::npos) {
      match = matchLine(formatLine, std::string_view(rows[end - 1]).substr(comma + 2), format);
      if (match.score >= 0) {
        std::string right = rows[end - 1].substr(comma + 2);
        rows[end - 1].resize(comma);
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(end), std::move(right));
        ++end;
      }
    }
    if (match.score < 0) continue;
    for (auto [letter, field] : {std::pair{'C', &read.locality}, std::pair{'S', &read.region}, std::pair{'Z', &read.postcode}})
      if (!match.fields[letter - 'A'].empty()) *field = match.fields[letter - 'A'];
    const std::string& street = match.fields['A' - 'A'];
    --end;
    if (formatLine.find("%A") != std::string_view::npos) {
      read.streets.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(end));
      if (!street.empty()) read.streets.push_back(street);
      return read;
    }
  }
  read.streets.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(end));
  return read;
}

const AddressFormat* findAddressFormat(std::string_view code) {
  for (const AddressFormat& format : kAddressFormats)
    if (app::equalsIgnoringAsciiCase(format.code, code)) return &format;
  return nullptr;
}

const std::string& everyCountrysLanguage() {
  static const std::string tags = [] {
    std::string all;
    for (const AddressFormat& format : kAddressFormats) all += "und-" + std::string(format.code) + " ";
    return all;
  }();
  return tags;
}

const AddressFormat* findAddressFormatByName(std::string_view name) {
  for (const AddressFormat& format : kAddressFormats)
    if (app::equalsIgnoringAsciiCase(format.name, name)) return &format;
  return nullptr;
}

std::vector<FormattedLine> formatAddress(const AddressFormat& format, const AddressParts& parts) {
  std::vector<FormattedLine> lines;
  const Cp437Text noStreet;
  for (std::string_view line : formatLines(format)) {
    bool hasStreet = line.find("%A") != std::string_view::npos;
    // Every street line but the last stands alone; the last shares the format's line.
    if (hasStreet)
      for (std::size_t i = 0; i + 1 < parts.streets.size(); ++i)
        appendLine(lines, tokensOf("%A", format, parts, parts.streets[i]));
    appendLine(lines, tokensOf(line, format, parts, hasStreet && !parts.streets.empty() ? parts.streets.back() : noStreet));
  }
  return lines;
}

}  // namespace markat::exchange
