#include "model/exchange/LineFitting.h"

#include "model/exchange/RecordLines.h"

namespace markat::exchange {
namespace {

std::string trimmed(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

bool hasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

// Where a line is broken: the last comma that leaves at most LineWidth before it (the
// parts of a joined line stay apart), else the last such blank; npos when there is none.
std::size_t breakPoint(std::string_view text) {
  std::size_t at = text.find_last_of(',', LineWidth);
  if (at == std::string_view::npos || at == 0) at = text.find_last_of(' ', LineWidth);
  return at == 0 ? std::string_view::npos : at;
}

// A street such as "Müllerstraße 12", whose house number (of fewer than 29 characters) ends it.
bool endsInNumber(std::string_view text, FormattedLine::Role role) {
  std::size_t lastBlank = text.rfind(' ');
  return role == FormattedLine::Role::Street && lastBlank != std::string_view::npos &&
         hasDigit(text.substr(lastBlank + 1)) && text.size() - lastBlank < LineWidth;
}

std::string cut(std::string_view text, FormattedLine::Role role) {
  if (endsInNumber(text, role)) {
    std::string_view number = text.substr(text.rfind(' ') + 1);
    std::string words = trimmed(text.substr(0, LineWidth - number.size() - 1));
    return words.empty() ? std::string(number) : words + " " + std::string(number);
  }
  std::size_t at = text.find_last_of(' ', LineWidth);
  if (at == std::string_view::npos || at == 0) at = LineWidth;
  std::string kept = trimmed(text.substr(0, at));
  if (kept.ends_with(',')) kept.pop_back();
  return kept;
}

}  // namespace

std::vector<FittedLine> fitLines(const std::vector<FormattedLine>& lines, std::size_t maxLines) {
  std::vector<FittedLine> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text = lines[i].text;
    FittedLine line{"", lines[i].transliterated, lines[i].shortened};
    while (text.size() > LineWidth) {
      std::size_t at = breakPoint(text);
      // The lines still to come keep their places; a street that ends in its number is
      // not parted from it at a blank (at a comma its parts stay whole).
      if (at != std::string::npos && out.size() + 1 + (lines.size() - i) <= maxLines &&
          (text[at] == ',' || !endsInNumber(text, lines[i].role))) {
        std::string head = trimmed(std::string_view(text).substr(0, at));
        out.push_back({head, line.transliterated, false});
        text = trimmed(std::string_view(text).substr(at + 1));
        continue;
      }
      text = cut(text, lines[i].role);
      line.shortened = true;
    }
    line.text = std::move(text);
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace markat::exchange
