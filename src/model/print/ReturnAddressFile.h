#pragma once
// The selected return address ("RETADDR.FIL", record 1) and the choices ("RETADDR.LST").
#include <array>

#include "model/lists/AddressRecord.h"
#include "platform/FileSystem.h"

namespace markat::print {

inline constexpr const char* ReturnAddressFile = "RETADDR.FIL";
inline constexpr const char* ReturnAddressListFile = "RETADDR.LST";
constexpr int MaxReturnAddresses = 6;

struct ReturnAddressList {
  std::array<db::AddressRecord, MaxReturnAddresses + 1> slots{};  // slot 0 stays empty
  int count = 0;
};

// Record 1 of "RETADDR.FIL"; 150 zero bytes when the file is empty or missing.
db::AddressRecord loadReturnAddress(platform::FileSystem& files);
// Writes record 1 of "RETADDR.FIL"; bytes after the first 150 stay untouched.
void saveReturnAddress(platform::FileSystem& files, const db::AddressRecord& returnAddress);
// The first six records of "RETADDR.LST".
ReturnAddressList loadReturnAddressList(platform::FileSystem& files);

}  // namespace markat::print
