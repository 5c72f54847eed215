/*
 * Turns the key=value lines of numbered sections into contacts and hands them to a sink one at a
 * time. A section header closes the contact before it and decides whether the lines after it
 * count. Until then the values gather in members that are emptied for the next section, so one
 * contact at most is held here.
 */
#include "model/exchange/AbookReader.h"

#include <string>

#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

// "[format]", or a contact's "[N]".
bool isSection(std::string_view line, bool& contact) {
  // At least three characters are needed, so "[]" is no section, while "[0]" is a contact. Any
  // other name, such as "[foo]", is not taken for a header, and the section before it goes on.
  line = app::trimmedBlanks(line);
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
  const std::string_view name = line.substr(1, line.size() - 2);
  contact = name.find_first_not_of("0123456789") == std::string_view::npos;
  return contact || app::equalsIgnoringAsciiCase(name, "format");
}

class SectionReader {
 public:
  SectionReader(LineReader& lines, LineDecoder& decoder, ContactSink& sink) : lines_(lines), decoder_(decoder), sink_(sink) {}

  void read() {
    std::string_view line;
    while (lines_.next(line)) {
      std::string_view text = app::trimmedBlanks(line);
      if (text.empty() || text[0] == '#') continue;
      bool contact = false;
      if (isSection(text, contact)) {
        // The finished contact goes out before the flag changes; for the first header there is
        // nothing to send.
        endContact();
        inContact_ = contact;
        continue;
      }
      if (!inContact_) continue;
      // The first '=' divides the line, so "address=a=b" gives the value "a=b".
      const std::size_t equals = text.find('=');
      if (equals == std::string_view::npos) continue;
      bool mixed = false;
      std::string_view value = app::trimmedBlanks(decoder_.decode(text.substr(equals + 1), mixed));
      if (mixed) sink_.note(ReadNote{ReadNote::Kind::NotUtf8, lines_.lineNumber(), {}});
      store(app::trimmedBlanks(text.substr(0, equals)), value);
    }
    // No header follows the last contact, so the end of the input closes it.
    endContact();
  }

 private:
  void store(std::string_view key, std::string_view value) {
    // An empty value leaves what an earlier line with the same key stored.
    if (value.empty()) return;
    auto is = [&](std::string_view name) { return app::equalsIgnoringAsciiCase(key, name); };
    if (is("name")) contact_.fullName = value;
    else if (is("address")) street_[0] = value;
    else if (is("address2")) street_[1] = value;
    else if (is("city")) address_.locality = value;
    else if (is("state")) address_.region = value;
    else if (is("zip")) address_.postcode = value;
    else if (is("country")) address_.country = value;
  }

  void endContact() {
    for (std::string& street : street_)
      if (!street.empty()) address_.streetLines.push_back(std::move(street));
    // A contact with a name alone gets no address; an empty one pushed here would make
    // isEmptyContact false for a blank section.
    if (!address_.streetLines.empty() || !address_.locality.empty() || !address_.region.empty() ||
        !address_.postcode.empty() || !address_.country.empty())
      contact_.addresses.push_back(std::move(address_));
    if (!isEmptyContact(contact_)) sink_.contact(contact_);
    // The strings moved from above have no certain content, so everything is reset before the next
    // section fills it.
    contact_ = Contact();
    address_ = PostalAddress();
    street_[0].clear(), street_[1].clear();
  }

  LineReader& lines_;
  LineDecoder& decoder_;
  ContactSink& sink_;
  bool inContact_ = false;
  Contact contact_;
  PostalAddress address_;
  std::string street_[2];
};

}  // namespace

bool startsAbookFile(std::string_view line) {
  bool contact = false;
  return isSection(line, contact);
}

void readAbookFile(LineReader& lines, LineDecoder& decoder, ContactSink& sink) { SectionReader(lines, decoder, sink).read(); }

}  // namespace markat::exchange
