#pragma once
// The lines of a "key=value" settings file, as the ports and mailing files read them.
#include <string>
#include <string_view>
#include <vector>

namespace markat::app {

struct SettingLine {
  int number = 0;  // from 1, counting blank lines
  std::string_view text;
  std::string_view key, value;  // without blanks around them; both empty without '='
  bool hasEquals = false;
};

// Lines end in LF or CR LF; lines of blanks alone are left out.
std::vector<SettingLine> settingLines(std::string_view bytes);

// How a line that was not taken is reported: "line 3: LPT4=x: why".
std::string lineProblem(const SettingLine& line, std::string_view why);

}  // namespace markat::app
