#include "model/imb/ImbEncoder.h"

#include <bit>

namespace markat::imb {
namespace {

constexpr int CodewordCount = 10;
constexpr int CharacterBits = 13;

// Every 13-bit character with n bits set, in the order the codewords index them: each
// pair of a pattern and its mirror image from the front, the symmetric ones from the back.
template <int N, int Length>
constexpr std::array<std::uint16_t, Length> nOf13Table() {
  std::array<std::uint16_t, Length> table{};
  int lower = 0, upper = Length - 1;
  for (unsigned count = 0; count < (1u << CharacterBits); ++count) {
    if (std::popcount(count) != N) continue;
    unsigned reverse = 0;
    for (int bit = 0; bit < CharacterBits; ++bit)
      if (count & (1u << bit)) reverse |= 1u << (CharacterBits - 1 - bit);
    if (reverse < count) continue;
    if (reverse == count) {
      table[static_cast<std::size_t>(upper--)] = static_cast<std::uint16_t>(count);
    } else {
      table[static_cast<std::size_t>(lower++)] = static_cast<std::uint16_t>(count);
      table[static_cast<std::size_t>(lower++)] = static_cast<std::uint16_t>(reverse);
    }
  }
  return table;
}

constexpr auto FiveOf13 = nOf13Table<5, 1287>();
constexpr auto TwoOf13 = nOf13Table<2, 78>();

// Which character bit each bar shows below the tracker (descender) and above it
// (ascender): characters A to J as 0 to 9, bits from the least significant.
struct BarBits {
  std::uint8_t descenderCharacter, descenderBit, ascenderCharacter, ascenderBit;
};

constexpr BarBits kBarTable[BarsPerCode] = {
    {7, 2, 4, 3}, {1, 10, 0, 0}, {9, 12, 2, 8}, {5, 5, 6, 11}, {8, 9, 3, 1},
    {0, 1, 5, 12}, {2, 5, 1, 8}, {4, 4, 9, 11}, {6, 3, 8, 10}, {3, 9, 7, 6},
    {5, 11, 1, 4}, {8, 5, 2, 12}, {9, 10, 0, 2}, {7, 1, 6, 7}, {3, 6, 4, 9},
    {0, 3, 8, 6}, {6, 4, 2, 7}, {1, 1, 9, 9}, {7, 10, 5, 2}, {4, 0, 3, 8},
    {6, 2, 0, 4}, {8, 11, 1, 0}, {9, 8, 3, 12}, {2, 6, 7, 7}, {5, 1, 4, 10},
    {1, 12, 6, 9}, {7, 3, 8, 0}, {5, 8, 9, 7}, {4, 6, 2, 10}, {3, 4, 0, 5},
    {8, 4, 5, 7}, {7, 11, 1, 9}, {6, 0, 9, 6}, {0, 6, 4, 8}, {2, 1, 3, 2},
    {5, 9, 8, 12}, {4, 11, 6, 1}, {9, 5, 7, 4}, {3, 3, 1, 2}, {0, 7, 2, 0},
    {1, 3, 4, 1}, {6, 10, 3, 5}, {8, 7, 9, 4}, {2, 11, 5, 6}, {0, 8, 7, 12},
    {4, 2, 8, 1}, {5, 10, 3, 0}, {9, 3, 0, 9}, {6, 5, 2, 4}, {7, 8, 1, 7},
    {5, 0, 4, 5}, {2, 3, 0, 10}, {6, 12, 9, 2}, {3, 11, 1, 6}, {8, 8, 7, 9},
    {5, 4, 0, 11}, {1, 5, 2, 2}, {9, 1, 4, 12}, {8, 3, 6, 6}, {7, 0, 3, 7},
    {4, 7, 7, 5}, {0, 12, 1, 11}, {2, 9, 9, 0}, {6, 8, 5, 3}, {3, 10, 8, 2},
};

bool allDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

unsigned __int128 decimalValue(std::string_view digits) {
  unsigned __int128 value = 0;
  for (char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

// The routing code counted so that every length has numbers of its own: none is 0, the
// 5-digit ZIPs come next, then the 9-digit ones, then the 11-digit ones.
unsigned __int128 routingValue(std::string_view routing) {
  unsigned __int128 value = decimalValue(routing);
  if (routing.size() >= 5) value += 1;
  if (routing.size() >= 9) value += 100000;
  if (routing.size() >= 11) value += 1000000000;
  return value;
}

}  // namespace

std::optional<std::string> codeProblem(std::string_view tracking, std::string_view routing) {
  if (tracking.size() != 20 || !allDigits(tracking))
    return "the tracking code is 20 digits, not \"" + std::string(tracking) + "\"";
  if (tracking[1] > '4') return "the second digit of the barcode ID is 0 to 4, not " + std::string(1, tracking[1]);
  const std::size_t n = routing.size();
  if (!allDigits(routing) || (n != 0 && n != 5 && n != 9 && n != 11))
    return "the routing code is a ZIP of 5, 9 or 11 digits, not \"" + std::string(routing) + "\"";
  return std::nullopt;
}

unsigned __int128 binaryData(std::string_view tracking, std::string_view routing) {
  unsigned __int128 value = routingValue(routing);
  value = value * 10 + static_cast<unsigned>(tracking[0] - '0');
  value = value * 5 + static_cast<unsigned>(tracking[1] - '0');
  for (char c : tracking.substr(2)) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

std::uint16_t frameCheckSequence(unsigned __int128 data) {
  constexpr unsigned Generator = 0x0F35;
  unsigned fcs = 0x07FF;
  for (int bit = 101; bit >= 0; --bit) {
    const unsigned dataBit = static_cast<unsigned>(data >> bit) & 1;
    const bool feedback = ((fcs >> 10) & 1) != dataBit;
    fcs = ((fcs << 1) ^ (feedback ? Generator : 0)) & 0x7FF;
  }
  return static_cast<std::uint16_t>(fcs);
}

ImbBars encodeImb(std::string_view tracking, std::string_view routing) {
  unsigned __int128 data = binaryData(tracking, routing);
  const std::uint16_t fcs = frameCheckSequence(data);

  // Codeword J is base 636, I to B base 1365, A what is left (0 to 658).
  std::array<unsigned, CodewordCount> codewords{};
  codewords[9] = static_cast<unsigned>(data % 636);
  data /= 636;
  for (int i = 8; i >= 1; --i) {
    codewords[static_cast<std::size_t>(i)] = static_cast<unsigned>(data % 1365);
    data /= 1365;
  }
  codewords[0] = static_cast<unsigned>(data);
  // J's lowest bit tells the orientation (always 0 here), A carries the CRC's top bit.
  codewords[9] *= 2;
  if (fcs & 0x400) codewords[0] += 659;

  std::array<unsigned, CodewordCount> characters{};
  for (std::size_t i = 0; i < CodewordCount; ++i) {
    const unsigned w = codewords[i];
    characters[i] = w < FiveOf13.size() ? FiveOf13[w] : TwoOf13[w - FiveOf13.size()];
    // The CRC's ten low bits invert characters A to J.
    if (fcs & (1u << i)) characters[i] = ~characters[i] & 0x1FFF;
  }

  ImbBars bars{};
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const BarBits& b = kBarTable[k];
    const bool down = (characters[b.descenderCharacter] >> b.descenderBit) & 1;
    const bool up = (characters[b.ascenderCharacter] >> b.ascenderBit) & 1;
    bars[k] = up && down ? ImbBar::Full : up ? ImbBar::Ascender : down ? ImbBar::Descender : ImbBar::Tracker;
  }
  return bars;
}

std::string barLetters(const ImbBars& bars) {
  std::string letters;
  for (ImbBar bar : bars) {
    switch (bar) {
      case ImbBar::Full: letters += 'F'; break;
      case ImbBar::Ascender: letters += 'A'; break;
      case ImbBar::Descender: letters += 'D'; break;
      case ImbBar::Tracker: letters += 'T'; break;
    }
  }
  return letters;
}

}  // namespace markat::imb
