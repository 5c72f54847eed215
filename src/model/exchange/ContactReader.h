#pragma once
// An address-book file of either kind, told apart by its content.
#include <string>
#include <string_view>
#include <vector>

#include "model/exchange/Contact.h"

namespace markat::exchange {

enum class ContactFormat { None, VCard, Csv };

struct ContactFile {
  ContactFormat format = ContactFormat::None;
  std::vector<Contact> contacts;
  // Why the file is neither a vCard nor an address CSV (format None).
  std::string problem;
};

// bytes: a whole file. vCard when it starts with BEGIN:VCARD, else CSV; UTF-16 with a
// byte-order mark is read as well as UTF-8 and the 8-bit sets.
ContactFile readContactFile(std::string_view bytes);

}  // namespace markat::exchange
