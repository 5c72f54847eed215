#include "model/exchange/VCardWriter.h"

#include "model/exchange/AddressFormat.h"
#include "platform/Cp437.h"
#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

using app::trimmedSpaces;

bool allDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

bool isZip(std::string_view text) {
  if (text.size() == 5) return allDigits(text);
  return text.size() == 10 && allDigits(text.substr(0, 5)) && text[5] == '-' && allDigits(text.substr(6));
}

// Takes text already in UTF-8: the three escaped characters are ASCII, so they cannot turn up
// inside a multi-byte character.
std::string escaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '\\' || c == ',' || c == ';') out += '\\';
    out += c;
  }
  return out;
}

// The record's lines below the name as ADR's LABEL parameter (RFC 6868): import takes a
// label as it stands, so that a record comes back as it was even where its lines are not
// in its format's shape. Empty when a line holds a backslash before an n, which readers
// take for a line break.
std::string labelParameter(const std::vector<std::string>& lines) {
  std::string value;
  for (const std::string& line : lines) {
    const std::string utf8 = platform::toUtf8(line);
    if (utf8.find("\\n") != std::string::npos || utf8.find("\\N") != std::string::npos) return {};
    if (!value.empty()) value += "^n";
    for (char c : utf8) {
      if (c == '^') value += "^^";
      else if (c == '"') value += "^'";
      else value += c;
    }
  }
  return value.empty() ? value : ";LABEL=\"" + value + "\"";
}

// A content line of at most 75 bytes a physical line, never splitting a UTF-8 character.
void appendFolded(std::string& out, std::string_view line) {
  // A 160-byte ASCII line comes out as 75, 74 and 11 bytes of content.
  std::size_t width = 75;
  while (line.size() > width) {
    std::size_t cut = width;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    width = 74;  // the leading blank counts
  }
  out.append(line);
  out += "\r\n";
}

}  // namespace

// Works from the right, so the city may contain blanks: "NEW YORK NY 10001" gives "NEW YORK", "NY"
// and "10001". A comma after the city stays in the locality.
std::optional<CityLine> splitCityLine(std::string_view line) {
  line = trimmedSpaces(line);
  std::size_t lastBlank = line.rfind(' ');
  if (lastBlank == std::string_view::npos || !isZip(line.substr(lastBlank + 1))) return std::nullopt;
  std::string_view rest = trimmedSpaces(line.substr(0, lastBlank));
  std::size_t stateBlank = rest.rfind(' ');
  if (stateBlank == std::string_view::npos) return std::nullopt;
  std::string_view state = rest.substr(stateBlank + 1);
  if (state.size() != 2 || state[0] < 'A' || state[0] > 'Z' || state[1] < 'A' || state[1] > 'Z') return std::nullopt;
  std::string_view city = trimmedSpaces(rest.substr(0, stateBlank));
  if (city.empty()) return std::nullopt;
  return CityLine{std::string(city), std::string(state), std::string(line.substr(lastBlank + 1))};
}

std::string writeVCards(const std::vector<RecordLines>& records, std::string_view senderCountry) {
  const AddressFormat* sender = findAddressFormat(senderCountry);
  if (!sender) sender = findAddressFormat("US");
  std::string out;
  for (const RecordLines& record : records) {
    if (isDeleted(record)) continue;
    std::vector<std::string> lines;
    for (std::size_t i = 1; i < record.size(); ++i)
      if (std::string_view line = trimmedSpaces(record[i]); !line.empty()) lines.emplace_back(line);
    const std::string label = labelParameter(lines);
    const AddressFormat* country = lines.empty() ? nullptr : findAddressFormatByName(lines.back());
    std::string countryText;
    if (country) {
      countryText = std::move(lines.back());
      lines.pop_back();
    }
    const AddressFormat& format = country ? *country : *sender;
    // A US record made before the formats: "CITY ST 12345", without the comma.
    std::optional<CityLine> city;
    if (format.code == "US" && !lines.empty()) city = splitCityLine(lines.back());
    ReadAddress read;
    if (city && !city->locality.ends_with(',')) {
      lines.pop_back();
      read = {lines, city->locality, city->region, city->postcode};
    } else {
      read = readAddressLines(format, lines);
    }
    std::string street;
    for (const std::string& line : read.streets) {
      if (!street.empty()) street += "\\n";
      street += escaped(platform::toUtf8(line));
    }
    out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    appendFolded(out, "FN:" + escaped(platform::toUtf8(trimmedSpaces(record[0]))));
    std::string adr = "ADR" + label + ":;;" + street;
    for (const std::string* part : {&read.locality, &read.region, &read.postcode, &countryText})
      adr += ";" + escaped(platform::toUtf8(*part));
    appendFolded(out, adr);
    out += "END:VCARD\r\n";
  }
  return out;
}

}  // namespace markat::exchange
