#include "model/exchange/VCardReader.h"

#include <cstdlib>
#include <string>

#include "model/exchange/QuotedPrintable.h"
#include "model/exchange/TextEncoding.h"
#include "model/exchange/Utf8.h"

namespace markat::exchange {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameWord(std::string_view a, std::string_view lowerWord) {
  if (a.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lowerWord[i]) return false;
  return true;
}

bool containsWord(std::string_view text, std::string_view lowerWord) {
  for (std::size_t i = 0; i + lowerWord.size() <= text.size(); ++i)
    if (sameWord(text.substr(i, lowerWord.size()), lowerWord)) return true;
  return false;
}

std::string_view unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// The physical lines of the file, without their CR LF or LF.
class PhysicalLines {
 public:
  explicit PhysicalLines(std::string_view text) : text_(text) {}
  bool atEnd() const { return at_ >= text_.size(); }
  std::string_view peek(std::size_t& after) const {
    std::size_t end = text_.find('\n', at_);
    after = end == std::string_view::npos ? text_.size() : end + 1;
    std::string_view line = text_.substr(at_, (end == std::string_view::npos ? text_.size() : end) - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }
  std::string_view next() {
    std::size_t after;
    std::string_view line = peek(after);
    at_ = after;
    return line;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The colon that ends a property's name and parameters; quoted parameter values may hold colons.
std::size_t valueColon(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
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
};

void noteType(std::string_view value, Parameters& params) {
  forEachSegment(unquoted(value), ',', [&](std::string_view type) {
    if (sameWord(type, "pref")) params.preference = 1;
    else if (sameWord(type, "home")) params.home = true;
    else if (sameWord(type, "quoted-printable")) params.quotedPrintable = true;
  });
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
    } else if (sameWord(key, "pref")) {
      int n = std::atoi(std::string(unquoted(value)).c_str());
      if (n > 0 && (params.preference == 0 || n < params.preference)) params.preference = n;
    }
  });
  return params;
}

// A value's components (split at unescaped ';'), escapes undone; with lists, the values
// of a component (split at unescaped ',') are kept apart by '\n', as its lines are.
std::vector<std::string> components(std::string_view value, bool lists) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      char e = value[++i];
      if (e == 'n' || e == 'N') parts.back() += '\n';
      else if (e == ',' || e == ';' || e == '\\') parts.back() += e;
      else parts.back().append({'\\', e});
    } else if (c == ';') {
      parts.emplace_back();
    } else if (c == ',' && lists) {
      parts.back() += '\n';
    } else if (c == '\r') {
      parts.back() += '\n';
      if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string unescapedText(std::string_view value) {
  std::string text;
  for (std::string& part : components(value, false)) {
    if (!text.empty()) text += ';';
    text += part;
  }
  return text;
}

void appendLines(std::string_view text, std::vector<std::string>& lines) {
  forEachSegment(text, '\n', [&](std::string_view line) {
    if (!line.empty()) lines.emplace_back(line);
  });
}

PostalAddress addressOf(std::vector<std::string> parts, const Parameters& params) {
  parts.resize(7);
  PostalAddress address;
  for (int i = 0; i < 3; ++i) appendLines(parts[i], address.streetLines);
  address.locality = std::move(parts[3]);
  address.region = std::move(parts[4]);
  address.postcode = std::move(parts[5]);
  address.country = std::move(parts[6]);
  address.preference = params.preference;
  address.home = params.home;
  return address;
}

class CardReader {
 public:
  explicit CardReader(std::string_view text) : lines_(text) {}

  std::vector<Contact> read() {
    while (!lines_.atEnd()) {
      logicalLine();
      if (!line_.empty()) property();
    }
    if (depth_ > 0) contacts_.push_back(std::move(card_));
    return std::move(contacts_);
  }

 private:
  // One property, its folded continuations and (QUOTED-PRINTABLE) soft line breaks joined.
  void logicalLine() {
    line_.assign(lines_.next());
    for (;;) {
      std::size_t after;
      std::string_view next = lines_.peek(after);
      if (!lines_.atEnd() && !next.empty() && (next[0] == ' ' || next[0] == '\t')) {
        // 2.1 folds at whitespace and keeps it; 3.0 and 4.0 insert one blank to remove.
        line_.append(version21_ ? next : next.substr(1));
      } else if (!lines_.atEnd() && !line_.empty() && line_.back() == '=' && softBreakInQuotedPrintable()) {
        line_ += '\n';
        line_.append(next);
      } else {
        return;
      }
      lines_.next();
    }
  }

  bool softBreakInQuotedPrintable() const {
    std::size_t colon = valueColon(line_);
    return colon != std::string_view::npos && containsWord(std::string_view(line_).substr(0, colon), "quoted-printable");
  }

  void property() {
    std::string_view line = line_;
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
      }
      return;
    }
    if (depth_ == 0) return;
    if (sameWord(name, "end")) {
      if (sameWord(value, "vcard") && --depth_ == 0) contacts_.push_back(std::move(card_));
      return;
    }
    if (depth_ != 1) return;
    if (sameWord(name, "version")) {
      version21_ = value.substr(0, 2) == "2.";
      return;
    }
    const bool fn = sameWord(name, "fn"), n = sameWord(name, "n"), org = sameWord(name, "org"), adr = sameWord(name, "adr");
    if (!fn && !n && !org && !adr) return;
    Parameters params = readParameters(paramText);
    std::string_view text = decoded(value, params);
    const bool lists = !version21_;
    if (fn) {
      card_.fullName = unescapedText(text);
    } else if (n) {
      std::vector<std::string> parts = components(text, lists);
      parts.resize(5);
      card_.family = std::move(parts[0]);
      card_.given = std::move(parts[1]);
      card_.middle = std::move(parts[2]);
      card_.prefix = std::move(parts[3]);
      card_.suffix = std::move(parts[4]);
    } else if (org) {
      card_.organisation = std::move(components(text, false)[0]);
    } else {
      card_.addresses.push_back(addressOf(components(text, lists), params));
    }
  }

  // The value as UTF-8, QUOTED-PRINTABLE undone.
  std::string_view decoded(std::string_view value, const Parameters& params) {
    if (params.quotedPrintable) {
      raw_.clear();
      appendQuotedPrintable(value, raw_);
      value = raw_;
    }
    if (params.charset.empty() && isValidUtf8(value)) return value;
    text_ = params.charset.empty() ? windows1252ToUtf8(value) : charsetToUtf8(value, params.charset);
    return text_;
  }

  PhysicalLines lines_;
  std::string line_;
  std::string raw_;
  std::string text_;
  std::vector<Contact> contacts_;
  Contact card_;
  int depth_ = 0;
  bool version21_ = false;
};

}  // namespace

std::vector<Contact> readVCards(std::string_view bytes) { return CardReader(withoutUtf8Mark(bytes)).read(); }

bool looksLikeVCard(std::string_view bytes) {
  std::string_view text = withoutUtf8Mark(bytes);
  std::size_t start = text.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && sameWord(text.substr(start, 11), "begin:vcard");
}

}  // namespace markat::exchange
