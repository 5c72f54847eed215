#pragma once
// The order labels are printed in: the list's, by name (line 1), or by ZIP code.
#include <optional>
#include <string_view>
#include <vector>

#include "model/lists/AddressRecord.h"

namespace markat::labels {

enum class LabelOrder { List, Name, Zip };

// "list", "name" or "zip", in any case.
std::optional<LabelOrder> labelOrderOf(std::string_view word);
std::string_view labelOrderWord(LabelOrder order);

// The record numbers (of records[n - 1]) in the order: by ZIP as the bar code reads it (its
// five digits, then the four after them), records without a ZIP after the rest; by name,
// line 1 with case and accents set aside as the search sets them aside; ties, and every
// record in list order, as they came.
std::vector<long long> inLabelOrder(std::vector<long long> numbers, const std::vector<db::AddressRecord>& records,
                                    LabelOrder order);

}  // namespace markat::labels
