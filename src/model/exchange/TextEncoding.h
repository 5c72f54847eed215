#pragma once
// The character sets address-book files come in, turned into UTF-8.
#include <string>
#include <string_view>

#include "model/exchange/ByteSource.h"

namespace markat::exchange {

bool hasUtf16Mark(std::string_view bytes);

// A source of text that starts with a UTF-16 byte-order mark (either order), without the
// mark, as UTF-8, block by block. Unpaired surrogates and a trailing odd byte become U+FFFD.
class Utf16Source : public ByteSource {
 public:
  explicit Utf16Source(ByteSource& source) : source_(source) { rewind(); }
  std::size_t read(char* buffer, std::size_t size) override;
  void rewind() override;

 private:
  // Turns the units in in_ into out_; at the end, the bytes left over too.
  void decode(bool atEnd);

  ByteSource& source_;
  bool little_ = true;
  bool ended_ = false;
  std::string in_;   // bytes read and not yet decoded
  std::string out_;  // UTF-8 not yet handed out
  std::size_t given_ = 0;
};

// The text without a leading UTF-8 byte-order mark.
std::string_view withoutUtf8Mark(std::string_view bytes);

std::string latin1ToUtf8(std::string_view bytes);
std::string windows1252ToUtf8(std::string_view bytes);

// Bytes in the named character set (UTF-8, US-ASCII, ISO-8859-1, windows-1252, any case
// and the usual aliases). An unknown name, or UTF-8 that is not valid, is read as
// windows-1252, the set of most old exporters.
std::string charsetToUtf8(std::string_view bytes, std::string_view charset);

// Whether the source holds at least one valid UTF-8 sequence of more than one byte: then
// it is read as UTF-8, else as windows-1252. Read up to the first such sequence only.
bool holdsMultibyteUtf8(ByteSource& source);

// Appends bytes to out as UTF-8: valid UTF-8 sequences as they are, every other byte as
// windows-1252. True when there was such a byte.
bool appendUtf8OrWindows1252(std::string_view bytes, std::string& out);

// How the lines of one file are decoded, chosen once for the file.
class LineDecoder {
 public:
  explicit LineDecoder(bool utf8) : utf8_(utf8) {}
  // The line as UTF-8 (valid until the next call); mixed is set when a file read as
  // UTF-8 held bytes that are not, read as windows-1252 (the line is worth a report).
  std::string_view decode(std::string_view raw, bool& mixed);

 private:
  bool utf8_;
  std::string text_;
};

}  // namespace markat::exchange
