#include "model/print/ReturnAddressFile.h"

#include <algorithm>

#include "model/lists/RecordFile.h"

namespace markat::print {

db::AddressRecord loadReturnAddress(platform::FileSystem& files) {
  db::RecordFile file(files, ReturnAddressFile);
  return file.read(1);
}

void saveReturnAddress(platform::FileSystem& files, const db::AddressRecord& returnAddress) {
  db::RecordFile file(files, ReturnAddressFile);
  file.write(1, returnAddress);
}

ReturnAddressList loadReturnAddressList(platform::FileSystem& files) {
  ReturnAddressList list;
  db::RecordFile file(files, ReturnAddressListFile);
  list.count = static_cast<int>(std::min<long long>(file.recordCount(), MaxReturnAddresses));
  for (int n = 1; n <= list.count; ++n) list.slots[n] = file.read(n);
  return list;
}

}  // namespace markat::print
