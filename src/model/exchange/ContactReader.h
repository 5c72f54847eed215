#pragma once
// An address-book file of any kind this program reads, told apart by its content, read
// as a stream: a file of any size in the memory of its longest line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/exchange/ByteSource.h"
#include "model/exchange/Contact.h"
#include "model/exchange/ContactSink.h"
#include "model/exchange/CsvColumns.h"

namespace markat::exchange {

enum class ContactFormat { None, VCard, Csv, Ldif, Abook };

struct ReadOptions {
  // The roles of a CSV file's columns as --columns names them; nullopt: by its header.
  std::optional<CsvColumns> columns;
};

struct ReadOutcome {
  ContactFormat format = ContactFormat::None;
  // Why the file cannot be imported (format None); what was handed to the sink is then
  // to be dropped.
  std::string problem;
  // The problem is that memory ran out.
  bool outOfMemory = false;
};

// vCard when the file starts with BEGIN:VCARD, LDIF with dn: or version:, abook's file
// with [format] or [N], else CSV. UTF-16 with a byte-order mark is read as well as UTF-8
// and windows-1252: a file with a valid multi-byte UTF-8 sequence is read as UTF-8, any
// other bytes in it as windows-1252 (each such line noted), else as windows-1252.
ReadOutcome readContacts(ByteSource& source, const ReadOptions& options, ContactSink& sink);

struct ContactFile {
  ContactFormat format = ContactFormat::None;
  std::vector<Contact> contacts;
  std::vector<ReadNote> notes;
  // Why the file is none of the kinds read (format None).
  std::string problem;
};

// bytes: a whole file.
ContactFile readContactFile(std::string_view bytes, const ReadOptions& options = {});

}  // namespace markat::exchange
