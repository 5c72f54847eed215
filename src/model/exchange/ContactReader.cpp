/*
 * Finds out what kind of address book a byte source holds and runs the matching reader on it. The
 * first block is checked for a UTF-16 mark and NUL bytes, then the source is wrapped so that the
 * later steps see text without a UTF-8 mark. That text is read up to three times: for its format,
 * for its encoding and for its contacts. Each pass uses up the source, so a rewind has to stand
 * between them.
 */
#include "model/exchange/ContactReader.h"

#include <new>

#include "model/exchange/AbookReader.h"
#include "model/exchange/CsvReader.h"
#include "model/exchange/LdifReader.h"
#include "model/exchange/LineReader.h"
#include "model/exchange/TextEncoding.h"
#include "model/exchange/VCardReader.h"
#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

constexpr const char* NotText = "the file is neither vCard, LDIF, abook nor CSV text";

// The source without the UTF-8 byte-order mark it starts with, if any.
class WithoutMark : public ByteSource {
 public:
  // Rewinding here fills held_ before the first read, wherever the source stood.
  explicit WithoutMark(ByteSource& source) : source_(source) { rewind(); }
  std::size_t read(char* buffer, std::size_t size) override {
    // The bytes held back from the start go out first, perhaps fewer than asked for; later reads
    // pass straight to the source.
    if (held_.empty()) return source_.read(buffer, size);
    const std::size_t n = std::min(size, held_.size());
    held_.copy(buffer, n);
    held_.erase(0, n);
    return n;
  }
  void rewind() override {
    source_.rewind();
    char head[3];
    std::size_t n = 0;
    // A source may return fewer bytes than asked for, so it is read until three are there or it
    // ends.
    while (n < 3) {
      const std::size_t got = source_.read(head + n, 3 - n);
      if (got == 0) break;
      n += got;
    }
    held_.assign(head, n);
    // With the mark dropped, the source already stands just after it; any other opening bytes stay
    // held for read.
    if (held_ == "\xEF\xBB\xBF") held_.clear();
  }

 private:
  ByteSource& source_;
  std::string held_;
};

// The kind of a file by its first line that is not blank (and, for LDIF and abook's
// file, not a comment); None when every line is blank.
ContactFormat formatOf(ByteSource& source) {
  LineReader lines(source);
  std::string_view line;
  bool first = true;
  while (lines.next(line)) {
    const std::string_view text = app::trimmedOf(line, " \t\r\f");
    if (text.empty()) continue;
    // Tested on the first line with text only: after a '#' line, "BEGIN:VCARD" no longer makes the
    // file a vCard.
    if (first && app::equalsIgnoringAsciiCase(text.substr(0, 11), "begin:vcard")) return ContactFormat::VCard;
    first = false;
    if (text[0] == '#') continue;
    if (startsLdif(text)) return ContactFormat::Ldif;
    if (startsAbookFile(text)) return ContactFormat::Abook;
    return ContactFormat::Csv;
  }
  // Nothing but blank lines leaves first true; a file of '#' lines alone counts as CSV.
  return first ? ContactFormat::None : ContactFormat::Csv;
}

ReadOutcome readText(ByteSource& source, const ReadOptions& options, ContactSink& sink) {
  ReadOutcome outcome;
  outcome.format = formatOf(source);
  source.rewind();
  if (outcome.format == ContactFormat::None) {
    outcome.problem = "the file is empty";
    return outcome;
  }
  // The encoding is settled over the whole text before any line is decoded, hence the second
  // rewind below.
  LineDecoder decoder(holdsMultibyteUtf8(source));
  source.rewind();
  LineReader lines(source);
  switch (outcome.format) {
    case ContactFormat::VCard: readVCards(lines, decoder, sink); break;
    case ContactFormat::Ldif: readLdif(lines, decoder, sink); break;
    case ContactFormat::Abook: readAbookFile(lines, decoder, sink); break;
    case ContactFormat::Csv: {
      CsvOptions csv;
      csv.columns = options.columns;
      CsvOutcome read = readCsv(lines, decoder, csv, sink);
      if (!read.problem.empty()) {
        // Contacts may have reached the sink by now; format None tells the caller to drop them.
        outcome.format = ContactFormat::None;
        outcome.outOfMemory = read.unreadable;
        outcome.problem = read.unreadable ? "the CSV text could not be read to its end: " + read.problem : read.problem;
      }
      break;
    }
    case ContactFormat::None: break;
  }
  return outcome;
}

}  // namespace

ReadOutcome readContacts(ByteSource& source, const ReadOptions& options, ContactSink& sink) {
  source.rewind();
  char block[4096];
  std::size_t n = 0;
  // Short reads are added up until the block is full or the source ends, so the checks below see
  // up to 4096 bytes.
  for (std::size_t got; n < sizeof block && (got = source.read(block + n, sizeof block - n)) > 0;) n += got;
  const std::string_view head(block, n);
  const bool utf16 = hasUtf16Mark(head);
  // No text of these kinds holds a NUL (a device of zeros, an image) but UTF-16's.
  if (!utf16 && head.find('\0') != std::string_view::npos) return ReadOutcome{ContactFormat::None, NotText, false};
  if (utf16) {
    Utf16Source text(source);
    return readText(text, options, sink);
  }
  // Its constructor rewinds, so the bytes already taken into block are read again.
  WithoutMark text(source);
  return readText(text, options, sink);
}

ContactFile readContactFile(std::string_view bytes, const ReadOptions& options) {
  StringSource source(bytes);
  ContactCollector collector;
  ReadOutcome outcome = readContacts(source, options, collector);
  ContactFile file;
  file.format = outcome.format;
  file.problem = std::move(outcome.problem);
  // After a failure the collector may hold part of the contacts; they are left behind and only the
  // problem is returned.
  if (file.format != ContactFormat::None) {
    file.contacts = std::move(collector.contacts);
    file.notes = std::move(collector.notes);
  }
  return file;
}

}  // namespace markat::exchange
