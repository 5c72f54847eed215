#pragma once
// Address books of any size for tests and the benchmark: vCard 3.0 cards, each with a
// name and one US postal address, all different.
#include <string>

namespace markat::test {

inline std::string generatedVCards(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " + n + " Example\r\nN:Example;Person " + n +
           ";;;\r\nEMAIL:person" + n + "@example.com\r\nADR;TYPE=HOME:;;" + n + " Main St;Springfield;IL;" +
           std::to_string(10000 + i % 90000) + ";USA\r\nEND:VCARD\r\n";
  }
  return out;
}

}  // namespace markat::test
