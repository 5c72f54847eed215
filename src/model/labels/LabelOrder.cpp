/*
 * Sorts record numbers by a key taken from each record's lines, and translates between the orders
 * and their words. Keys are built once per number before the sort, not at each comparison. One
 * table serves both directions of the translation.
 */
#include "model/labels/LabelOrder.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

#include "model/postnet/ZipCode.h"
#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"
#include "model/text/LetterFolding.h"

namespace markat::labels {
namespace {

struct Word {
  std::string_view word;
  LabelOrder order;
};

constexpr Word kOrders[] = {{"list", LabelOrder::List}, {"name", LabelOrder::Name}, {"zip", LabelOrder::Zip}};

struct SortKey {
  bool missing = false;  // no ZIP: after every record with one
  std::string first, rest;
  // Since false sorts before true, missing decides first; the two strings count only between
  // records that agree on it.
  bool operator<(const SortKey& other) const {
    return std::tie(missing, first, rest) < std::tie(other.missing, other.first, other.rest);
  }
};

SortKey keyOf(const db::AddressRecord& record, LabelOrder order) {
  // Without the padding: "STRASSE" from the six letters of "STRAßE" ties with "strasse".
  if (order == LabelOrder::Name) return {false, app::foldedLetters(app::withoutTrailingSpaces(record.line(1))), {}};
  std::array<std::string, db::LinesPerRecord> lines;
  for (int k = 1; k <= db::LinesPerRecord; ++k) lines[static_cast<std::size_t>(k - 1)] = record.line(k);
  std::string zip = postnet::findAddressZip(lines);
  if (zip.empty()) return {true, {}, {}};
  // A found ZIP needs at least five digits, or the second substr would throw. With exactly five,
  // rest is empty and sorts ahead of the same ZIP with four more.
  return {false, zip.substr(0, 5), zip.substr(5)};
}

}  // namespace

std::optional<LabelOrder> labelOrderOf(std::string_view word) {
  for (const Word& w : kOrders)
    if (app::equalsIgnoringAsciiCase(word, w.word)) return w.order;
  return std::nullopt;
}

std::string_view labelOrderWord(LabelOrder order) {
  for (const Word& w : kOrders)
    if (w.order == order) return w.word;
  return "list";
}

std::vector<long long> inLabelOrder(std::vector<long long> numbers, const std::vector<db::AddressRecord>& records,
                                    LabelOrder order) {
  if (order == LabelOrder::List) return numbers;
  std::vector<std::pair<SortKey, long long>> keyed;
  keyed.reserve(numbers.size());
  // Record numbers count from 1, so each must lie between 1 and the size of records.
  for (long long n : numbers) keyed.emplace_back(keyOf(records[static_cast<std::size_t>(n - 1)], order), n);
  // Only the keys are compared: records 7 and 3 with equal keys stay 7, 3, where comparing whole
  // pairs would swap them.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) numbers[i] = keyed[i].second;
  return numbers;
}

}  // namespace markat::labels
