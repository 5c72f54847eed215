#include "model/settings/Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace markat::app {
namespace {

// Reads lines ended by CR LF (a lone CR or LF, from an editor, ends a line too).
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}
  bool atEnd() const { return pos_ >= bytes_.size(); }
  // The next line, cut to MaxSettingLength bytes.
  std::string next() {
    std::size_t start = pos_;
    std::size_t end = bytes_.find_first_of("\r\n", pos_);
    pos_ = end == std::string_view::npos ? bytes_.size() : end;
    std::string line(bytes_.substr(start, std::min(pos_ - start, MaxSettingLength)));
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    return line;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

Settings parseSettings(std::string_view bytes) {
  Settings s;
  LineReader in(bytes);
  std::string* fields[] = {&s.databaseName, &s.printReturnAddress, &s.printerPort, &s.fontCode,
                           &s.returnAddressSize, &s.leftMargin, &s.topMargin, &s.printBarCode};
  for (std::string* field : fields) {
    if (in.atEnd()) break;
    *field = in.next();
  }
  return s;
}

std::string visibleText(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return out;
}

std::string settingsFileBytes(const Settings& s) {
  std::string out;
  for (const std::string& value : {upperAscii(s.databaseName), s.printReturnAddress, s.printerPort,
                                   s.fontCode, s.returnAddressSize, s.leftMargin, s.topMargin,
                                   s.printBarCode}) {
    out += value;
    out += "\r\n";
  }
  return out;
}

double marginValue(const std::string& text) {
  // The leading decimal number: optional blanks and sign, digits, an optional fraction.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') { number += text[i++]; digits = true; }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') { number += text[i++]; digits = true; }
  }
  if (!digits) return 0.0;
  return std::strtod(number.c_str(), nullptr);
}

namespace {

// Half away from zero, as std::round, without the maths library: the full-screen program
// links nothing it does not need, so that it starts and runs lean.
double roundHalfAwayFromZero(double value) {
  constexpr double Exact = 4503599627370496.0;  // 2^52: from here on every double is whole
  if (!(value > -Exact && value < Exact)) return value;
  const double whole = static_cast<double>(static_cast<long long>(value));
  const double fraction = value - whole;
  if (fraction >= 0.5) return whole + 1.0;
  if (fraction <= -0.5) return whole - 1.0;
  return whole;
}

}  // namespace

std::string formatMargin(double value) {
  char buffer[64];
  double rounded = roundHalfAwayFromZero(value * 10.0) / 10.0;
  if (rounded == 0.0) rounded = 0.0;  // no "-0.0"
  std::snprintf(buffer, sizeof buffer, "%4.1f", rounded);
  std::string text = buffer;
  // A value too wide for the field is shown whole behind a "%", as PRINT USING does.
  return text.size() > 4 ? "%" + text : text;
}

}  // namespace markat::app
