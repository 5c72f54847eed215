/*
 * Edits one line of text in place on the screen. editLine takes keys one at a time, changes text
 * and cursor, and has Field redraw the line after each key until Enter returns it. The cursor is
 * an index into text and stays between 0 and its size, which the insertions, erasures and
 * scrolling rely on.
 */
#include "platform/LineEditor.h"

#include <algorithm>

namespace markat::platform {
namespace {

// The part of the row from the starting cursor position to the right edge; position and width are
// fixed at construction.
class Field {
 public:
  explicit Field(Screen& screen)
      : screen_(screen), row_(screen.cursorRow()), col_(screen.cursorCol()), width_(ScreenCols - col_ + 1) {}

  void show(const std::string& text, int cursor) {
    // Scrolls just far enough to keep the cursor in the field: with width 10 and cursor 12 the
    // offset is 3, which puts the cursor in the last cell.
    int offset = std::max(0, cursor - (width_ - 1));
    std::string visible = text.substr(static_cast<std::size_t>(std::min<int>(offset, static_cast<int>(text.size()))));
    if (static_cast<int>(visible.size()) > width_) visible.resize(static_cast<std::size_t>(width_));
    int shown = static_cast<int>(visible.size());
    // Cells vacated since the last echo are blanked; placeholder beyond stays.
    if (shown < shown_) visible.append(static_cast<std::size_t>(shown_ - shown), ' ');
    // Keeps the longest echo so far, so later redraws go on blanking up to there even after the
    // text has shrunk.
    shown_ = std::max(shown_, shown);
    screen_.locate(row_, col_);
    screen_.write(visible);
    screen_.locate(row_, col_ + (cursor - offset));
  }

 private:
  Screen& screen_;
  int row_, col_, width_;
  int shown_ = 0;
};

}  // namespace

std::string editLine(Screen& screen, const std::function<Key()>& nextKey, int maxLength,
                     const Transliterate& transliterate, std::string_view recalled) {
  Field field(screen);
  std::string text;
  int cursor = 0;
  screen.showCursor(true);
  field.show(text, cursor);
  for (;;) {
    Key key = nextKey();
    // Tested first because such a key has ch 0 and would otherwise end in the scan code switch,
    // ignored without a bell.
    if (key.unmappable) {
      std::string spelled = key.codePoint != 0 && transliterate ? transliterate(key.codePoint) : std::string();
      bool printable = !spelled.empty() && std::all_of(spelled.begin(), spelled.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 32 && c != 127;
      });
      // A spelling goes in whole or not at all: with "abc" and a limit of 5, three more characters
      // are refused.
      if (!printable || static_cast<int>(text.size() + spelled.size()) > maxLength) {
        screen.bell();
      } else {
        text.insert(static_cast<std::size_t>(cursor), spelled);
        cursor += static_cast<int>(spelled.size());
      }
    } else if (key.ch == Char::Enter) {
      return text;
    } else if (key.ch == Char::Backspace) {
      if (cursor > 0) text.erase(static_cast<std::size_t>(--cursor), 1);
    } else if (key.ch == CtrlU) {
      text.erase(0, static_cast<std::size_t>(cursor));
      cursor = 0;
    } else if (key.ch >= 32) {
      if (static_cast<int>(text.size()) >= maxLength) {
        screen.bell();
      } else {
        text.insert(text.begin() + cursor, static_cast<char>(key.ch));
        ++cursor;
      }
    } else if (key.ch == 0 && !key.isBreak) {
      switch (key.scan) {
        case Scan::Left: cursor = std::max(0, cursor - 1); break;
        case Scan::Right: cursor = std::min(static_cast<int>(text.size()), cursor + 1); break;
        case Scan::Home: cursor = 0; break;
        case Scan::End: cursor = static_cast<int>(text.size()); break;
        case Scan::Up:
          if (text.empty()) {
            // Cut to the limit, so a recalled line cannot exceed what typing allows.
            text = recalled.substr(0, static_cast<std::size_t>(std::max(0, maxLength)));
            cursor = static_cast<int>(text.size());
          }
          break;
        case Scan::Del:
          if (cursor < static_cast<int>(text.size())) text.erase(static_cast<std::size_t>(cursor), 1);
          break;
        default: break;
      }
    }
    field.show(text, cursor);
  }
}

}  // namespace markat::platform
