#pragma once
// PCL jobs built byte for byte as MARKAT writes envelopes, bar codes and listings, written
// out here independently of the print engine, for the renderer's tests and benchmark.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace markat::test::pcl {

inline const std::string ESC = "\x1b";

struct FontRow {
  char code;
  std::string address;  // after ESC
  std::string small;
};

inline const std::vector<FontRow>& fontRows() {
  static const std::vector<FontRow> rows{
      {'C', "(su0p10h12vsb3t2Q", "(s16.67H"}, {'T', "(su1p12vsb5t2Q", "(s8V"},
      {'P', "(su1p14vsb11t2Q", "(s9V"},       {'H', "(su1p12vsb4t2Q", "(s10V"},
      {'L', "(su0p12h12vsb6t2Q", "(s24h12V"}, {'R', "(su0p12h10vsb8t2Q", "(s24H"},
      {'I', "(su1p12vsb4101t2Q", "(s8V"},     {'G', "(su0p12h12vsb6t2Q", "(s24h12V"},
  };
  return rows;
}

inline const FontRow& fontRow(char code) {
  for (const FontRow& row : fontRows())
    if (row.code == code) return row;
  return fontRows()[0];
}

// A number inside a PCL command: a blank or '-', then at most 16 significant digits.
inline std::string pclNumber(double value) {
  std::string out = value < 0 ? "-" : " ";
  char text[64];
  std::snprintf(text, sizeof text, "%.16g", std::fabs(value));
  std::string digits = text;
  if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
  return out + digits;
}

// POSTNET: the check digit and the bars (true: tall), frame bars included.
inline std::vector<bool> postnetBars(const std::string& zip) {
  static const char* codes[10] = {"11000", "00011", "00101", "00110", "01001",
                                  "01010", "01100", "10001", "10010", "10100"};
  int sum = 0;
  for (char c : zip) sum += c - '0';
  std::string digits = zip + static_cast<char>('0' + (10 - sum % 10) % 10);
  std::vector<bool> bars{true};
  for (char d : digits)
    for (const char* p = codes[d - '0']; *p; ++p) bars.push_back(*p == '1');
  bars.push_back(true);
  return bars;
}

inline std::string packRow(const std::string& dots) {
  std::string bytes;
  for (std::size_t i = 0; i < dots.size(); i += 8) {
    int b = 0;
    for (std::size_t k = 0; k < 8; ++k)
      if (i + k < dots.size() && dots[i + k] == '1') b |= 1 << (7 - k);
    bytes += static_cast<char>(b);
  }
  return bytes;
}

// The raster block of a ZIP of 5 or 9 digits, its CR LF included.
inline std::string postnetBlock(const std::string& zip) {
  std::string tall, all;
  for (bool bar : postnetBars(zip)) {
    tall += bar ? "1100000" : "0000000";
    all += "1100000";
  }
  std::string t = packRow(tall), a = packRow(all);
  std::string out = ESC + "*t150R" + ESC + "*r1A";
  for (int i = 0; i < 10; ++i) out += ESC + "*b" + pclNumber(static_cast<double>(t.size())) + "W" + t;
  for (int i = 0; i < 10; ++i) out += ESC + "*b" + pclNumber(static_cast<double>(a.size())) + "W" + a;
  return out + ESC + "*rB\r\n";
}

struct Envelope {
  std::vector<std::string> lines{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""};
  std::vector<std::string> returnAddress{"JOHN DOE", "1 MAIN ST", "HOMETOWN NY 10001", "", ""};
  bool printReturnAddress = true;
  bool smallReturnAddress = false;
  char font = 'C';
  double top = 2.2, left = 4.0;
  bool barCode = true;
  bool pc8 = false;
  std::string attention;
  std::string zip = "12345";  // the ZIP the bar code carries (empty: none)
};

inline std::string pad30(std::string line) {
  line.resize(30, ' ');
  return line;
}

// An envelope for a typed address (quick print).
inline std::string envelope(const Envelope& e) {
  const FontRow& row = fontRow(e.font);
  const std::string font = ESC + "&l0L" + ESC + row.address;
  std::string out = ESC + "E";
  if (e.pc8) out += ESC + "(12U";
  out += font;
  if (e.smallReturnAddress) out += ESC + "&l0L" + ESC + row.small;
  out += "\r\n";
  for (int i = 0; i < 5; ++i) out += (e.printReturnAddress ? pad30(e.returnAddress[i]) : std::string()) + "\r\n";
  const std::string indent = ESC + "&a" + pclNumber(e.left * 720 - 540) + "H";
  out += ESC + "&a" + pclNumber(e.top * 720) + "V" + indent;
  bool bars = e.barCode && (e.zip.size() == 5 || e.zip.size() == 9);
  if (bars) out += postnetBlock(e.zip);
  out += font;
  if (bars) out += ESC + "&a0H" + indent;
  out += e.lines[0] + "\r\n";
  for (int i = 1; i < 5; ++i) out += indent + e.lines[i] + "\r\n";
  if (!e.attention.empty()) out += "ATTN: " + e.attention + "\r\n";
  return out + ESC + "&l1L" + "\f";
}

// The listing of records of five lines.
inline std::string listing(const std::vector<std::vector<std::string>>& records, bool pc8 = false) {
  std::string out = ESC + "E\r\n";
  if (pc8) out += ESC + "(12U";
  for (std::size_t r = 0; r < records.size(); r += 2) {
    for (int line = 0; line < 5; ++line) {
      out += "    " + pad30(records[r][line]);
      if (r + 1 < records.size()) out += std::string(10, ' ') + pad30(records[r + 1][line]);
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out + "\f\r\n";
}

inline std::vector<std::vector<std::string>> numberedRecords(int count) {
  std::vector<std::vector<std::string>> records;
  for (int i = 1; i <= count; ++i)
    records.push_back({"NAME " + std::to_string(i), std::to_string(i) + " MAIN ST", "TOWN NY 1000" + std::to_string(i % 10),
                       "", ""});
  return records;
}

}  // namespace markat::test::pcl
