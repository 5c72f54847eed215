/*
 * Decodes quoted-printable text in one pass, copying plain bytes and replacing escapes, so that
 * "=C3=BC" gives the two bytes of "ü".
 */
#include "model/exchange/QuotedPrintable.h"

namespace markat::exchange {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void appendQuotedPrintable(std::string_view encoded, std::string& out) {
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    if (c != '=') {
      out += c;
      continue;
    }
    if (i + 1 < encoded.size() && (encoded[i + 1] == '\r' || encoded[i + 1] == '\n')) {
      // Skips CR LF as one break, a lone CR or LF as one byte; the loop's ++i passes the last of
      // them.
      i += encoded[i + 1] == '\r' && i + 2 < encoded.size() && encoded[i + 2] == '\n' ? 2 : 1;
      continue;
    }
    int hi = i + 1 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
    int lo = i + 2 < encoded.size() ? hexValue(encoded[i + 2]) : -1;
    if (hi < 0 || lo < 0) {
      // Only the '=' is copied here; the characters after it are read anew, so "=4G" stays "=4G".
      out += c;
      continue;
    }
    out += static_cast<char>(hi << 4 | lo);
    i += 2;
  }
}

}  // namespace markat::exchange
