/*
 * Splits a settings file into numbered lines and words the report for a refused one. The lines
 * hold views into the bytes passed in, so those bytes must outlive them.
 */
#include "model/settings/SettingLines.h"

#include "model/text/Blanks.h"
#include "model/text/PrintableText.h"

namespace markat::app {

std::vector<SettingLine> settingLines(std::string_view bytes) {
  std::vector<SettingLine> lines;
  int number = 0;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view text = bytes.substr(0, end);
    // Without a final LF the rest is the last line, and emptying bytes ends the loop.
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    ++number;
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (trimmedBlanks(text).empty()) continue;
    SettingLine line{number, text, {}, {}, false};
    // The first '=' divides the line: "a=b=c" has key "a" and value "b=c".
    if (std::size_t equals = text.find('='); equals != std::string_view::npos) {
      line.hasEquals = true;
      line.key = trimmedBlanks(text.substr(0, equals));
      line.value = trimmedBlanks(text.substr(equals + 1));
    }
    lines.push_back(line);
  }
  return lines;
}

std::string lineProblem(const SettingLine& line, std::string_view why) {
  // The line goes to a terminal: its control bytes are not sent there as they are.
  return printableText("line " + std::to_string(line.number) + ": " + std::string(line.text) + ": " + std::string(why));
}

}  // namespace markat::app
