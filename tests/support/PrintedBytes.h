#pragma once
// Printer bytes for test messages and the pieces expected envelopes are built from.
#include <string>

namespace markat::test {

// Control bytes shown as <1B>, <0D> and so on, so that a failing comparison is readable.
inline std::string visible(const std::string& bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127) {
      out += c;
    } else {
      out += '<';
      out += hex[b >> 4];
      out += hex[b & 15];
      out += '>';
      if (b == '\n') out += '\n';
    }
  }
  return out;
}

inline std::string bytesOf(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

inline std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string ESC = "\x1b";
const std::string CRLF = "\r\n";
const std::string FontC = ESC + "&l0L" + ESC + "(su0p10h12vsb3t2Q";
const std::string VDefault = ESC + "&a 1584V";
const std::string HDefault = ESC + "&a 2340H";
const std::string EnvelopeEnd = ESC + "&l1L" + "\f";

// The POSTNET block of the ZIP code 12345, as the printer must receive it.
inline std::string barcode12345() {
  const std::string tall = bytesOf({0xC0, 0x00, 0x00, 0x0C, 0x18, 0x00, 0x00, 0xC0, 0x03, 0x00,
                                    0x00, 0x18, 0x30, 0x00, 0x01, 0x80, 0x00, 0x0C, 0x00, 0x30,
                                    0x00, 0xC0, 0x00, 0x06, 0x00, 0x18, 0x00, 0x60});
  const std::string all = repeat(bytesOf({0xC1, 0x83, 0x06, 0x0C, 0x18, 0x30, 0x60}), 4);
  return ESC + "*t150R" + ESC + "*r1A" + repeat(ESC + "*b 28W" + tall, 10) + repeat(ESC + "*b 28W" + all, 10) +
         ESC + "*rB" + CRLF;
}

// The POSTNET block of the ZIP code 123456789.
inline std::string barcode123456789() {
  const std::string tall = bytesOf({0xC0, 0x00, 0x00, 0x0C, 0x18, 0x00, 0x00, 0xC0, 0x03, 0x00, 0x00, 0x18,
                                    0x30, 0x00, 0x01, 0x80, 0x00, 0x0C, 0x00, 0x30, 0x00, 0xC0, 0x00, 0x06,
                                    0x0C, 0x00, 0x00, 0x60, 0x00, 0x00, 0x06, 0x0C, 0x00, 0x00, 0x60, 0x01,
                                    0x80, 0x06, 0x00, 0x00, 0x00, 0x60, 0x01, 0x80, 0x06, 0x00});
  const std::string all = repeat(bytesOf({0xC1, 0x83, 0x06, 0x0C, 0x18, 0x30, 0x60}), 6) +
                          bytesOf({0xC1, 0x83, 0x06, 0x00});
  return ESC + "*t150R" + ESC + "*r1A" + repeat(ESC + "*b 46W" + tall, 10) + repeat(ESC + "*b 46W" + all, 10) +
         ESC + "*rB" + CRLF;
}

}  // namespace markat::test
