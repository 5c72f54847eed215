#pragma once
// Where a reader hands what it reads, one contact at a time, so that a file is never held
// whole; and what it has to say about the file on the way.
#include <string>
#include <vector>

#include "model/exchange/Contact.h"

namespace markat::exchange {

struct ReadNote {
  enum class Kind {
    NotPostal,       // a five-column row of e-mail addresses or telephone numbers, skipped
    NotUtf8,         // a line of a UTF-8 file with bytes read as windows-1252
    UnknownColumns,  // the header's columns that are not read (text: their names)
    UnendedCard,     // a vCard without END:VCARD, read to the end of the file
  };
  Kind kind = Kind::NotPostal;
  int line = 0;      // the line of the file it is about
  std::string text;  // UTF-8: the row's first line (NotPostal), the column names
};

class ContactSink {
 public:
  virtual ~ContactSink() = default;
  virtual void contact(const Contact& contact) = 0;
  virtual void note(const ReadNote& note) = 0;
};

// Keeps what it is handed, for a file read whole.
class ContactCollector : public ContactSink {
 public:
  void contact(const Contact& contact) override { contacts.push_back(contact); }
  void note(const ReadNote& note) override { notes.push_back(note); }
  std::vector<Contact> contacts;
  std::vector<ReadNote> notes;
};

}  // namespace markat::exchange
