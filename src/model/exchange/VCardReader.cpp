#include "model/exchange/VCardReader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "model/exchange/LanguageTag.h"
#include "model/exchange/LineReader.h"
#include "model/exchange/QuotedPrintable.h"
#include "model/exchange/StreetLines.h"
#include "model/exchange/TextEncoding.h"
#include "model/exchange/Utf8.h"
#include "model/text/AsciiCase.h"

namespace markat::exchange {
namespace {

bool sameWord(std::string_view a, std::string_view lowerWord) { return app::equalsIgnoringAsciiCase(a, lowerWord); }

bool containsWord(std::string_view text, std::string_view lowerWord) {
  for (std::size_t i = 0; i + lowerWord.size() <= text.size(); ++i)
    if (sameWord(text.substr(i, lowerWord.size()), lowerWord)) return true;
  return false;
}

std::string_view unquoted(std::string_view text) {
  if (text.starts_with('"')) text.remove_prefix(1);
  if (text.ends_with('"')) text.remove_suffix(1);
  return text;
}

// A parameter value writes a line break as ^n (RFC 6868) or, commonly, \n; a quote as ^'
// and a caret as ^^.
std::string labelText(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char next = i + 1 < value.size() ? value[i + 1] : '\0';
    if ((value[i] == '^' || value[i] == '\\') && (next == 'n' || next == 'N')) {
      text += '\n';
      ++i;
    } else if (value[i] == '^' && (next == '^' || next == '\'')) {
      text += next == '^' ? '^' : '"';
      ++i;
    } else {
      text += value[i];
    }
  }
  return text;
}

// The lines of the file with one line of look-ahead: peek() shows the line after the one
// next() gave, which stays valid until next() is called again.
class PhysicalLines {
 public:
  explicit PhysicalLines(LineReader& lines) : lines_(lines) { find(); }
  bool atEnd() const { return !haveAhead_; }
  std::string_view peek() const { return ahead_; }
  // The number of the line next() gave last.
  int lineNumber() const { return number_; }
  std::string_view next() {
    current_.swap(ahead_);
    number_ = aheadNumber_;
    find();
    return current_;
  }

 private:
  void find() {
    std::string_view line;
    haveAhead_ = lines_.next(line);
    ahead_.assign(haveAhead_ ? line : std::string_view());
    aheadNumber_ = lines_.lineNumber();
  }

  LineReader& lines_;
  std::string current_, ahead_;
  bool haveAhead_ = false;
  int number_ = 0, aheadNumber_ = 0;
};

// The colon that ends a property's name and parameters; quoted parameter values may hold
// colons. A quote left open (a hand-edited file) quotes nothing: the first colon ends them.
std::size_t valueColon(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) return i;
  }
  return line.find(':');
}

// Calls each(segment) for the parts of text between unquoted separators.
template <typename Each>
void forEachSegment(std::string_view text, char separator, Each each) {
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '"') quoted = !quoted;
    if (i == text.size() || (text[i] == separator && !quoted)) {
      each(text.substr(start, i - start));
      start = i + 1;
    }
  }
}

struct Parameters {
  bool quotedPrintable = false;
  std::string_view charset;
  int preference = 0;
  bool home = false;
  bool work = false;
  std::string_view altId;
  std::string_view language;
  std::string label;  // 4.0: ADR's LABEL parameter
};

void noteType(std::string_view value, Parameters& params) {
  forEachSegment(unquoted(value), ',', [&](std::string_view type) {
    if (sameWord(type, "pref")) params.preference = 1;
    else if (sameWord(type, "home")) params.home = true;
    else if (sameWord(type, "work")) params.work = true;
    else if (sameWord(type, "quoted-printable")) params.quotedPrintable = true;
  });
}

// The number of a PREF= value: its leading digits (after blanks and a '+'), a number past
// the range of int taken as the largest int; 0 when the value starts with no digit.
int preferenceNumber(std::string_view value) {
  std::size_t start = value.find_first_not_of(" \t");
  if (start == std::string_view::npos) return 0;
  value.remove_prefix(start);
  if (value.front() == '+') value.remove_prefix(1);
  int n = 0;
  std::errc error = std::from_chars(value.data(), value.data() + value.size(), n).ec;
  if (error == std::errc::result_out_of_range) return std::numeric_limits<int>::max();
  return error == std::errc() ? n : 0;
}

Parameters readParameters(std::string_view text) {
  Parameters params;
  forEachSegment(text, ';', [&](std::string_view param) {
    std::size_t equals = param.find('=');
    if (equals == std::string_view::npos) return noteType(param, params);  // 2.1: HOME, PREF, QUOTED-PRINTABLE
    std::string_view key = param.substr(0, equals);
    std::string_view value = param.substr(equals + 1);
    if (sameWord(key, "encoding")) {
      if (sameWord(value, "quoted-printable")) params.quotedPrintable = true;
    } else if (sameWord(key, "charset")) {
      params.charset = unquoted(value);
    } else if (sameWord(key, "type")) {
      noteType(value, params);
    } else if (sameWord(key, "altid")) {
      params.altId = unquoted(value);
    } else if (sameWord(key, "language")) {
      params.language = unquoted(value);
    } else if (sameWord(key, "label")) {
      params.label = labelText(unquoted(value));
    } else if (sameWord(key, "pref")) {
      int n = preferenceNumber(unquoted(value));
      if (n > 0 && (params.preference == 0 || n < params.preference)) params.preference = n;
    }
  });
  return params;
}

bool isSpecial(char c, bool lists) { return c == '\\' || c == ';' || c == '\r' || (c == ',' && lists); }

// A value's components (split at unescaped ';'), escapes undone; with lists, the values
// of a component (split at unescaped ',') are kept apart by '\n', as its lines are. parts
// is reused from value to value, so its strings keep their capacity; count is at least 1.
std::size_t components(std::string_view value, bool lists, std::vector<std::string>& parts) {
  std::size_t count = 1;
  auto part = [&]() -> std::string& {
    if (parts.size() < count) parts.resize(count);
    return parts[count - 1];
  };
  part().clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      char e = value[++i];
      if (e == 'n' || e == 'N') part() += '\n';
      else if (e == ',' || e == ';' || e == '\\') part() += e;
      else part().append({'\\', e});
    } else if (c == ';') {
      ++count;
      part().clear();
    } else if (c == ',' && lists) {
      part() += '\n';
    } else if (c == '\r') {
      part() += '\n';
      if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
    } else {
      // The run up to the next special character in one append.
      std::size_t end = i + 1;
      while (end < value.size() && !isSpecial(value[end], lists)) ++end;
      part().append(value.data() + i, end - i);
      i = end - 1;
    }
  }
  return count;
}

void unescapedText(std::string_view value, std::vector<std::string>& parts, std::string& text) {
  std::size_t count = components(value, false, parts);
  text = parts[0];
  for (std::size_t i = 1; i < count; ++i) {
    text += ';';
    text += parts[i];
  }
}

// parts[k] for k < count, else empty.
std::string_view part(const std::vector<std::string>& parts, std::size_t count, std::size_t k) {
  return k < count ? std::string_view(parts[k]) : std::string_view();
}

PostalAddress addressOf(const std::vector<std::string>& parts, std::size_t count, const Parameters& params) {
  PostalAddress address;
  addStreetLines(address, StreetPart::PoBox, part(parts, count, 0));
  addStreetLines(address, StreetPart::Extended, part(parts, count, 1));
  addStreetLines(address, StreetPart::Street, part(parts, count, 2));
  address.locality = part(parts, count, 3);
  address.region = part(parts, count, 4);
  address.postcode = part(parts, count, 5);
  address.country = part(parts, count, 6);
  address.preference = params.preference;
  address.home = params.home;
  address.work = params.work;
  address.formatted = params.label;
  address.altId = params.altId;
  address.language = languageTag(params.language);
  return address;
}

// The properties a record is made of; the others (photos, notes, keys) are passed over
// without being unfolded. A line without its colon may be a name folded over lines.
bool isReadProperty(std::string_view line) {
  if (line.find(':') == std::string_view::npos) return true;
  std::size_t end = line.find_first_of(":;");
  std::string_view name = line.substr(0, end);
  if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  for (std::string_view read : {"begin", "end", "version", "fn", "n", "org", "adr", "label", "x-abshowas",
                                "x-phonetic-first-name", "x-phonetic-middle-name", "x-phonetic-last-name"})
    if (sameWord(name, read)) return true;
  return false;
}

class CardReader {
 public:
  CardReader(LineReader& lines, LineDecoder& decoder, ContactSink& sink) : lines_(lines), decoder_(decoder), sink_(sink) {}

  void read() {
    while (!lines_.atEnd()) {
      std::string_view line = logicalLine();
      if (!line.empty()) property(line);
    }
    if (depth_ > 0) {
      sink_.note(ReadNote{ReadNote::Kind::UnendedCard, beginLine_, {}});
      handOut();
    }
  }

 private:
  void handOut() {
    if (!isEmptyContact(card_)) sink_.contact(card_);
  }

  // One property, its folded continuations and (QUOTED-PRINTABLE) soft line breaks joined:
  // the physical line itself unless it is folded, else joined_.
  std::string_view logicalLine() {
    std::string_view first = lines_.next();
    line_ = lines_.lineNumber();
    const bool read = isReadProperty(first);
    // first is gone once the next line is taken: what is asked of it later is asked now.
    const bool skippedQuotedPrintable = !read && softBreakInQuotedPrintable(first);
    std::string_view line = first;
    bool lastEndsInEquals = !first.empty() && first.back() == '=';
    for (;;) {
      std::string_view next = lines_.peek();
      const bool folded = !lines_.atEnd() && !next.empty() && (next[0] == ' ' || next[0] == '\t');
      const bool softBreak = !folded && !lines_.atEnd() && lastEndsInEquals &&
                             (read ? softBreakInQuotedPrintable(line) : skippedQuotedPrintable);
      if (!folded && !softBreak) return read ? line : std::string_view();
      if (read) {
        if (line.data() == first.data()) joined_.assign(first);
        // 2.1 folds at whitespace and keeps it; 3.0 and 4.0 insert one blank to remove.
        if (folded) {
          joined_.append(version21_ ? next : next.substr(1));
        } else {
          joined_ += '\n';
          joined_.append(next);
        }
        line = joined_;
      }
      lastEndsInEquals = !next.empty() && next.back() == '=';
      lines_.next();
    }
  }

  static bool softBreakInQuotedPrintable(std::string_view line) {
    std::size_t colon = valueColon(line);
    return colon != std::string_view::npos && containsWord(line.substr(0, colon), "quoted-printable");
  }

  void property(std::string_view line) {
    std::size_t colon = valueColon(line);
    if (colon == std::string_view::npos) return;
    std::string_view head = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    std::size_t semicolon = head.find(';');
    std::string_view name = head.substr(0, semicolon);
    if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);  // item1.ADR
    std::string_view paramText = semicolon == std::string_view::npos ? std::string_view() : head.substr(semicolon + 1);

    if (sameWord(name, "begin")) {
      if (sameWord(value, "vcard") && depth_++ == 0) {
        card_ = Contact();
        version21_ = false;
        beginLine_ = line_;
      }
      return;
    }
    if (depth_ == 0) return;
    if (sameWord(name, "end")) {
      if (sameWord(value, "vcard") && --depth_ == 0) handOut();
      return;
    }
    if (depth_ != 1) return;
    if (sameWord(name, "version")) {
      version21_ = value.substr(0, 2) == "2.";
      return;
    }
    const bool fn = sameWord(name, "fn"), n = sameWord(name, "n"), org = sameWord(name, "org"), adr = sameWord(name, "adr");
    if (!fn && !n && !org && !adr && !otherProperty(name)) return;
    Parameters params = readParameters(paramText);
    std::string_view text = decoded(value, params);
    const bool lists = !version21_;
    if ((fn || adr) && isAlternative(adr, params.altId)) {
      // Another form of a name or address read before (ALTID): the Latin one is its Latin
      // form, the others are passed over.
      if (!isLatin(text, params.language)) return;
      if (fn) unescapedText(text, parts_, card_.latinName);
      else card_.latinAddresses.push_back(addressOf(parts_, components(text, lists, parts_), params));
    } else if (fn) {
      unescapedText(text, parts_, card_.fullName);
      if (std::string language = languageTag(params.language); !language.empty()) card_.language = std::move(language);
    } else if (n && !params.altId.empty() && !card_.family.empty()) {
      return;  // the N of an alternative; its FN has the Latin form
    } else if (!fn && !n && !org && !adr) {
      otherValue(name, text, params);
    } else if (n) {
      std::size_t count = components(text, lists, parts_);
      card_.family = part(parts_, count, 0);
      card_.given = part(parts_, count, 1);
      card_.middle = part(parts_, count, 2);
      card_.prefix = part(parts_, count, 3);
      card_.suffix = part(parts_, count, 4);
      if (card_.language.empty()) card_.language = languageTag(params.language);
    } else if (org) {
      components(text, false, parts_);
      card_.organisation = parts_[0];
    } else {
      card_.addresses.push_back(addressOf(parts_, components(text, lists, parts_), params));
    }
  }

  // Whether a name or address with this ALTID is an alternative of one read before: the
  // first FN of a card is its name, the first ADR of an ALTID its address.
  bool isAlternative(bool adr, std::string_view altId) const {
    if (altId.empty()) return false;
    if (!adr) return !card_.fullName.empty();
    return std::any_of(card_.addresses.begin(), card_.addresses.end(),
                       [&](const PostalAddress& address) { return address.altId == altId; });
  }

  static bool otherProperty(std::string_view name) {
    for (std::string_view other : {"label", "x-abshowas", "x-phonetic-first-name", "x-phonetic-middle-name",
                                   "x-phonetic-last-name"})
      if (sameWord(name, other)) return true;
    return false;
  }

  // A 3.0 LABEL goes with the address of the same type, else with the last one read.
  void otherValue(std::string_view name, std::string_view text, const Parameters& params) {
    std::string value;
    unescapedText(text, parts_, value);
    if (sameWord(name, "x-abshowas")) {
      card_.isCompany = sameWord(value, "company");
    } else if (sameWord(name, "x-phonetic-first-name")) {
      card_.phoneticGiven = std::move(value);
    } else if (sameWord(name, "x-phonetic-middle-name")) {
      card_.phoneticMiddle = std::move(value);
    } else if (sameWord(name, "x-phonetic-last-name")) {
      card_.phoneticFamily = std::move(value);
    } else if (!card_.addresses.empty()) {
      PostalAddress* address = &card_.addresses.back();
      for (PostalAddress& each : card_.addresses)
        if ((params.home && each.home) || (params.work && each.work)) address = &each;
      address->formatted = std::move(value);
    }
  }

  // Whether an alternative is in Latin script: its LANGUAGE says so (ja-Latn), or it has
  // no letter past the Latin ones.
  static bool isLatin(std::string_view text, std::string_view language) {
    if (containsWord(language, "-latn")) return true;
    for (std::size_t at = 0; at < text.size();) {
      char32_t ch = nextUtf8(text, at);
      if (ch >= 0x250 && !(ch >= 0x1E00 && ch <= 0x1EFF) && !(ch >= 0x2000 && ch <= 0x206F)) return false;
    }
    return true;
  }

  // The value as UTF-8, QUOTED-PRINTABLE undone.
  std::string_view decoded(std::string_view value, const Parameters& params) {
    if (params.quotedPrintable) {
      raw_.clear();
      appendQuotedPrintable(value, raw_);
      value = raw_;
    }
    if (!params.charset.empty()) {
      text_ = charsetToUtf8(value, params.charset);
      return text_;
    }
    bool mixed = false;
    std::string_view text = decoder_.decode(value, mixed);
    if (mixed) sink_.note(ReadNote{ReadNote::Kind::NotUtf8, line_, {}});
    return text;
  }

  PhysicalLines lines_;
  LineDecoder& decoder_;
  ContactSink& sink_;
  std::string joined_;
  std::vector<std::string> parts_;
  std::string raw_;
  std::string text_;
  Contact card_;
  int depth_ = 0;
  bool version21_ = false;
  int line_ = 0;       // the first line of the property being read
  int beginLine_ = 0;  // the BEGIN:VCARD of the card being read
};


}  // namespace

void readVCards(LineReader& lines, LineDecoder& decoder, ContactSink& sink) { CardReader(lines, decoder, sink).read(); }

std::vector<Contact> readVCards(std::string_view bytes) {
  bytes = withoutUtf8Mark(bytes);
  StringSource source(bytes);
  LineDecoder decoder(holdsMultibyteUtf8(source));
  source.rewind();
  LineReader lines(source);
  ContactCollector collector;
  readVCards(lines, decoder, collector);
  return std::move(collector.contacts);
}

}  // namespace markat::exchange
