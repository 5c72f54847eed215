// The ZIP scanner and the bar code on arbitrary address lines: a ZIP is empty or 5 or 9
// digits, and the raster block it prints is well formed, byte for byte.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/postnet/BarSequence.h"
#include "model/postnet/ZipCode.h"
#include "model/print/ByteSink.h"
#include "model/print/PostnetBlock.h"
#include "model/print/PrinterStream.h"

namespace {

using namespace markat;

void require(bool holds) {
  if (!holds) std::abort();
}

bool isZip(const std::string& zip) {
  if (!zip.empty() && zip.size() != 5 && zip.size() != 9) return false;
  for (char c : zip)
    if (c < '0' || c > '9') return false;
  return true;
}

bool isRasterByte(std::uint8_t byte) {
  // Every byte cut from a run of "1100000" cells.
  for (std::uint8_t allowed : {0x00, 0x01, 0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0x80, 0x83, 0xC0, 0xC1})
    if (byte == allowed) return true;
  return false;
}

// Reads the expected text at the front of the rest of the output.
bool take(std::string_view& rest, std::string_view expected) {
  if (!rest.starts_with(expected)) return false;
  rest.remove_prefix(expected.size());
  return true;
}

// One row: ESC "*b", the count as a printer number (" 46"), "W", then that many bytes.
std::string_view takeRow(std::string_view& rest) {
  require(take(rest, "\x1b*b "));
  std::size_t count = 0;
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
    count = count * 10 + static_cast<std::size_t>(rest[digits++] - '0');
  require(digits > 0 && digits <= 3);
  rest.remove_prefix(digits);
  require(take(rest, "W"));
  require(rest.size() >= count);
  std::string_view row = rest.substr(0, count);
  rest.remove_prefix(count);
  return row;
}

int dotsOf(std::string_view row) {
  int dots = 0;
  for (char c : row) dots += std::popcount(static_cast<unsigned>(static_cast<std::uint8_t>(c)));
  return dots;
}

// The digits the bars stand for, frame bars left out; empty when a group of five is no digit.
std::string digitsOf(const postnet::BarSequence& bars) {
  std::string digits;
  for (std::size_t at = 1; at + 5 < bars.size(); at += 5) {
    std::string group;
    for (std::size_t i = at; i < at + 5; ++i) group += bars[i] == postnet::Bar::Tall ? 'T' : 'S';
    std::size_t digit = 0;
    while (digit < postnet::DigitBarTable.size() && postnet::DigitBarTable[digit] != group) ++digit;
    if (digit == postnet::DigitBarTable.size()) return {};
    digits += static_cast<char>('0' + digit);
  }
  return digits;
}

void checkBarcode(const std::string& zip, int indent) {
  print::StringSink sink;
  {
    print::PrinterStream stream(sink);
    // The bar code starts where the address block's indent has left the cursor.
    stream.write(std::string(static_cast<std::size_t>(indent), ' '));
    print::writePostnetBlock(stream, zip);
  }
  // The bars carry the ZIP and a check digit that makes the digit sum a multiple of ten.
  const postnet::BarSequence sequence = postnet::encodeZipDigits(zip);
  require(sequence.front() == postnet::Bar::Tall && sequence.back() == postnet::Bar::Tall);
  const std::string digits = digitsOf(sequence);
  require(digits.size() == zip.size() + 1 && digits.starts_with(zip));
  int sum = 0;
  for (char c : digits) sum += c - '0';
  require(sum % 10 == 0);

  const int bars = 2 + 5 * static_cast<int>(digits.size());
  const int tallBars = 2 + 2 * static_cast<int>(digits.size());
  const std::size_t rowBytes = static_cast<std::size_t>((bars * 7 + 7) / 8);

  std::string_view rest = sink.bytes();
  require(take(rest, std::string(static_cast<std::size_t>(indent), ' ')));
  require(take(rest, "\x1b*t150R"));
  require(take(rest, "\x1b*r1A"));
  std::vector<std::string_view> rows;
  for (int i = 0; i < 20; ++i) rows.push_back(takeRow(rest));
  require(take(rest, "\x1b*rB\r\n"));
  require(rest.empty());

  for (std::size_t i = 0; i < rows.size(); ++i) {
    require(rows[i].size() == rowBytes);
    for (char c : rows[i]) require(isRasterByte(static_cast<std::uint8_t>(c)));
    // Ten rows of the tall bars, then ten of every bar; each bar is two dots wide.
    require(rows[i] == rows[i < 10 ? 0 : 10]);
  }
  require(dotsOf(rows[0]) == 2 * tallBars);
  require(dotsOf(rows[10]) == 2 * bars);
  // A tall bar stands on the same dots as its lower half.
  for (std::size_t b = 0; b < rowBytes; ++b)
    require((static_cast<std::uint8_t>(rows[0][b]) & ~static_cast<std::uint8_t>(rows[10][b])) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the indent before the bar code; the rest are lines split at LF.
  const int indent = data[0] % 80;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size() && lines.size() < 8) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }

  for (const std::string& line : lines) require(isZip(postnet::scanLineForZip(line)));
  const std::string zip = postnet::findAddressZip(lines);
  require(isZip(zip));
  if (!zip.empty()) checkBarcode(zip, indent);
  return 0;
}
