/*
 * Turns the records of an LDIF stream into contacts for the sink. RecordReader::read() joins
 * folded lines in logical_; flushLine() passes a finished one to attribute(), which finds its name
 * in kAttributes and decodes the value, and store() files that in contact_ or one of slots_. A
 * blank line or the end of the input calls endRecord(), which makes addresses of the filled slots,
 * sends the contact and resets the record's state. The pending line has to be flushed before its
 * record ends, or its value would land in the next one.
 */
#include "model/exchange/LdifReader.h"

#include <array>
#include <string>

#include "model/exchange/StreetLines.h"
#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"

namespace markat::exchange {
namespace {

enum class Target { FullName, Given, Family, Organisation, PoBox, Street1, Street2, Locality, Region, Postcode, Country, Lines };
// The values index RecordReader::slots_, so the size of that array has to grow with this list.
// None is for the name attributes, which store() puts straight into the contact.
enum class Slot { None, Home, Work, HomeLines, OtherLines };

struct Attribute {
  std::string_view name;
  Target target;
  Slot slot;
  bool saysWork = false;  // only Thunderbird's work address has it (abook's shares st and postalcode)
};

using T = Target;

// Thunderbird's work names and abook's share Slot::Work, so a record with both street and
// streetaddress keeps whichever comes later.
constexpr std::array kAttributes = {
    Attribute{"cn", T::FullName, Slot::None},
    Attribute{"givenName", T::Given, Slot::None},
    Attribute{"sn", T::Family, Slot::None},
    Attribute{"o", T::Organisation, Slot::None},
    Attribute{"mozillaHomeStreet", T::Street1, Slot::Home},
    Attribute{"mozillaHomeStreet2", T::Street2, Slot::Home},
    Attribute{"mozillaHomeLocalityName", T::Locality, Slot::Home},
    Attribute{"mozillaHomeState", T::Region, Slot::Home},
    Attribute{"mozillaHomePostalCode", T::Postcode, Slot::Home},
    Attribute{"mozillaHomeCountryName", T::Country, Slot::Home},
    Attribute{"street", T::Street1, Slot::Work, true},
    // Thunderbird takes a PO box as its work address, as it takes street.
    Attribute{"postOfficeBox", T::PoBox, Slot::Work},
    Attribute{"mozillaWorkStreet2", T::Street2, Slot::Work, true},
    Attribute{"l", T::Locality, Slot::Work, true},
    Attribute{"st", T::Region, Slot::Work},
    Attribute{"postalCode", T::Postcode, Slot::Work},
    Attribute{"c", T::Country, Slot::Work, true},
    Attribute{"streetaddress", T::Street1, Slot::Work},
    Attribute{"streetaddress2", T::Street2, Slot::Work},
    Attribute{"locality", T::Locality, Slot::Work},
    Attribute{"countryname", T::Country, Slot::Work},
    Attribute{"homePostalAddress", T::Lines, Slot::HomeLines},
    Attribute{"postalAddress", T::Lines, Slot::OtherLines},
};

struct SlotValues {
  std::string poBox;
  std::string streets[2];  // each may hold line breaks (base64 values)
  std::string locality, region, postcode, country;
  std::vector<std::string> lines;
  bool work = false;
  bool any = false;
};

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The bytes of a base64 text; characters outside the alphabet (blanks, '=') are passed over.
std::string fromBase64(std::string_view text) {
  std::string out;
  // The low count bits of bits are still to be written; older ones are masked off or shifted out.
  // "TWE=" brings 19 and 22, 12 bits, of which the upper 8 are 'M' and 4 wait; 4 makes them 10,
  // giving 'a', and the 2 left over are dropped.
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    int v = base64Value(c);
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// The lines of a postal address attribute: split at '$', with \24 and \5C for '$' and '\'.
void appendPostalLines(std::string_view value, std::vector<std::string>& lines) {
  std::string line;
  auto flush = [&] {
    if (!app::trimmedBlanks(line).empty()) lines.push_back(line);
    line.clear();
  };
  // An escape needs two characters after its backslash; any other backslash is kept. "A\24B$$C"
  // gives "A$B" and "C", since blank lines are dropped.
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '$') {
      flush();
    } else if (value[i] == '\\' && i + 2 < value.size() && value.substr(i + 1, 2) == "24") {
      line += '$', i += 2;
    } else if (value[i] == '\\' && i + 2 < value.size() && app::equalsIgnoringAsciiCase(value.substr(i + 1, 2), "5c")) {
      line += '\\', i += 2;
    } else {
      line += value[i];
    }
  }
  flush();
}

class RecordReader {
 public:
  RecordReader(LineReader& lines, LineDecoder& decoder, ContactSink& sink) : lines_(lines), decoder_(decoder), sink_(sink) {}

  void read() {
    std::string_view line;
    bool comment = false;
    while (lines_.next(line)) {
      if (!line.empty() && line[0] == ' ') {  // a continuation of the line before
        // Just the one folding space goes, so a second blank belongs to the value. The
        // continuation of a comment is dropped with it.
        if (!comment) logical_.append(line.substr(1));
        continue;
      }
      flushLine();
      comment = !line.empty() && line[0] == '#';
      if (line.empty()) {
        endRecord();
      } else if (!comment) {
        // Copied, because the view is valid only until the next call of next(). logicalLine_ keeps
        // the number of the first physical line for notes.
        logical_.assign(line);
        logicalLine_ = lines_.lineNumber();
      }
    }
    // The last record may have no blank line after it.
    flushLine();
    endRecord();
  }

 private:
  void flushLine() {
    if (logical_.empty()) return;
    attribute(logical_);
    logical_.clear();
  }

  void attribute(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    std::string_view name = line.substr(0, colon);
    name = name.substr(0, name.find(';'));  // options such as ";lang-de"
    const Attribute* found = nullptr;
    for (const Attribute& a : kAttributes)
      if (app::equalsIgnoringAsciiCase(name, a.name)) found = &a;
    if (!found) return;
    std::string_view value = line.substr(colon + 1);
    bool mixed = false;
    if (!value.empty() && value[0] == '<') return;  // a URL: nothing of the address
    if (!value.empty() && value[0] == ':') {
      // value becomes a view of decoded_, which is a member so that the bytes are still there when
      // store() copies them.
      decoded_.clear();
      mixed = appendUtf8OrWindows1252(fromBase64(value.substr(1)), decoded_);
      value = decoded_;
    } else {
      value = decoder_.decode(app::trimmedOf(value, " "), mixed);
    }
    // Attributes missing from the table have returned by now, so their bytes raise no note.
    if (mixed) sink_.note(ReadNote{ReadNote::Kind::NotUtf8, logicalLine_, {}});
    store(*found, app::trimmedBlanks(value));
  }

  void store(const Attribute& a, std::string_view value) {
    // An empty value neither replaces an earlier one nor marks the record, so a record with
    // nothing but a dn gives no contact. Of several non-empty values the last stands, except that
    // postal lines add up.
    if (value.empty()) return;
    any_ = true;
    switch (a.target) {
      case T::FullName: contact_.fullName = value; return;
      case T::Given: contact_.given = value; return;
      case T::Family: contact_.family = value; return;
      case T::Organisation: contact_.organisation = value; return;
      default: break;
    }
    SlotValues& slot = slots_[static_cast<int>(a.slot)];
    slot.any = true;
    slot.work = slot.work || a.saysWork;
    switch (a.target) {
      case T::PoBox: slot.poBox = value; break;
      case T::Street1: slot.streets[0] = value; break;
      case T::Street2: slot.streets[1] = value; break;
      case T::Locality: slot.locality = value; break;
      case T::Region: slot.region = value; break;
      case T::Postcode: slot.postcode = value; break;
      case T::Country: slot.country = value; break;
      case T::Lines: appendPostalLines(value, slot.lines); break;
      default: break;
    }
  }

  void endRecord() {
    // Several blank lines in a row send nothing more, as any_ is false after the first.
    if (any_) {
      // The home address first: a record with both is laid out with it.
      for (Slot s : {Slot::Home, Slot::HomeLines, Slot::Work, Slot::OtherLines}) {
        SlotValues& slot = slots_[static_cast<int>(s)];
        if (!slot.any) continue;
        PostalAddress& address = contact_.addresses.emplace_back();
        // The box goes in ahead of the streets: the record layout takes the first poBoxLines of
        // streetLines for it.
        addStreetLines(address, StreetPart::PoBox, slot.poBox);
        for (const std::string& street : slot.streets) addStreetLines(address, StreetPart::Street, street);
        // A postal address attribute is the address as it is written: its formatted text.
        for (const std::string& line : slot.lines) address.formatted += (address.formatted.empty() ? "" : "\n") + line;
        address.locality = std::move(slot.locality);
        address.region = std::move(slot.region);
        address.postcode = std::move(slot.postcode);
        address.country = std::move(slot.country);
        address.home = s == Slot::Home || s == Slot::HomeLines;
        // abook's names and the shared st and postalCode do not set saysWork, so an address made
        // of them alone is marked neither home nor work.
        address.work = slot.work;
      }
      sink_.contact(contact_);
    }
    contact_ = Contact();
    // The moved-from strings have unspecified contents and the flags would carry over, so each
    // slot starts afresh.
    for (SlotValues& slot : slots_) slot = SlotValues();
    any_ = false;
  }

  LineReader& lines_;
  LineDecoder& decoder_;
  ContactSink& sink_;
  std::string logical_;
  int logicalLine_ = 0;
  std::string decoded_;
  Contact contact_;
  std::array<SlotValues, 5> slots_;
  bool any_ = false;
};

}  // namespace

// The first colon ends the name, so "dn::" before a base64 value counts too.
bool startsLdif(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view name = app::trimmedBlanks(line.substr(0, colon));
  return app::equalsIgnoringAsciiCase(name, "dn") || app::equalsIgnoringAsciiCase(name, "version");
}

void readLdif(LineReader& lines, LineDecoder& decoder, ContactSink& sink) { RecordReader(lines, decoder, sink).read(); }

}  // namespace markat::exchange
