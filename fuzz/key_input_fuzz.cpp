// Arbitrary terminal bytes through the key decoder into the line editor: nothing held
// back after the escape delay, the same keys however the bytes are split, and lines
// that never hold a control character or run past 255 bytes on a screen that stays a
// valid grid.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyDecoder.h"
#include "platform/LineEditor.h"
#include "platform/Screen.h"

namespace {

using namespace markat::platform;

void require(bool holds) {
  if (!holds) std::abort();
}

void drain(KeyDecoder& decoder, std::vector<Key>& keys) {
  while (auto key = decoder.next()) keys.push_back(*key);
}

// Lets the escape delay pass: whatever was held must come out as keys.
void timeOut(KeyDecoder& decoder, std::vector<Key>& keys) {
  decoder.timeout();
  drain(decoder, keys);
  require(!decoder.waitingForMore());
  require(!decoder.next().has_value());
}

void checkGrid(const Screen& screen) {
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols; ++col) {
      const Cell& cell = screen.cell(row, col);
      require(cell.foreground <= 15 && cell.background <= 7);
    }
  require(screen.cursorRow() >= 1 && screen.cursorRow() <= ScreenRows);
  require(screen.cursorCol() >= 1 && screen.cursorCol() <= ScreenCols);
  require(screen.scrollTop() >= 1 && screen.scrollTop() <= screen.scrollBottom() && screen.scrollBottom() <= ScreenRows);
}

void checkLine(const std::string& line) {
  require(line.size() <= static_cast<std::size_t>(MaxLineLength));
  for (char c : line) require(static_cast<std::uint8_t>(c) >= 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte places the first field; then each chunk is a control byte (low four
  // bits: 1 to 16 bytes follow; bit 4: the escape delay passes after them) and its bytes.
  const int firstColumn = 1 + data[0] % ScreenCols;
  KeyDecoder timed, untimed, whole;
  std::vector<Key> keys, untimedKeys, wholeKeys;
  std::string allBytes;
  for (std::size_t at = 1; at < size;) {
    const std::uint8_t control = data[at++];
    const std::size_t length = std::min<std::size_t>(1 + (control & 0x0F), size - at);
    const std::string_view chunk(reinterpret_cast<const char*>(data + at), length);
    at += length;
    allBytes.append(chunk);
    timed.feed(chunk);
    drain(timed, keys);
    if (control & 0x10) timeOut(timed, keys);
    untimed.feed(chunk);
    drain(untimed, untimedKeys);
  }
  timeOut(timed, keys);
  timeOut(untimed, untimedKeys);
  // A sequence may arrive in any number of pieces: without a delay between them, the
  // pieces give the keys of the whole.
  whole.feed(allBytes);
  timeOut(whole, wholeKeys);
  require(untimedKeys == wholeKeys);

  Screen screen;
  std::size_t next = 0;
  // Enter once the input has run out, so that every line ends.
  auto nextKey = [&] { return next < keys.size() ? keys[next++] : Key::character(Char::Enter); };
  for (int field = 0; next < keys.size(); ++field) {
    screen.locate(1 + field % ScreenRows, field == 0 ? firstColumn : 1 + (firstColumn + 37 * field) % ScreenCols);
    checkLine(editLine(screen, nextKey));
    checkGrid(screen);
  }
  return 0;
}
