#include "model/print/ReturnAddressFile.h"

#include <algorithm>

#include "model/lists/RecordFile.h"

namespace markat::print {

// Files are only read here, so that printing works on a read-only disk; a missing file
// reads as the empty one start-up creates in its place.
db::AddressRecord loadReturnAddress(platform::FileSystem& files) {
  if (!files.exists(ReturnAddressFile)) return {};
  db::RecordFile file(files, ReturnAddressFile, db::Opening::ReadOnly);
  return file.read(1);
}

void saveReturnAddress(platform::FileSystem& files, const db::AddressRecord& returnAddress) {
  db::RecordFile file(files, ReturnAddressFile);
  file.write(1, returnAddress);
}

ReturnAddressList loadReturnAddressList(platform::FileSystem& files) {
  ReturnAddressList list;
  if (!files.exists(ReturnAddressListFile)) return list;
  db::RecordFile file(files, ReturnAddressListFile, db::Opening::ReadOnly);
  list.count = static_cast<int>(std::min<long long>(file.recordCount(), MaxReturnAddresses));
  for (int n = 1; n <= list.count; ++n) list.slots[n] = file.read(n);
  return list;
}

}  // namespace markat::print
