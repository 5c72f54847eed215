#pragma once
// Everything a screen reads and changes, passed to every screen by reference.
#include <string>

#include "frame/DeviceErrorTrap.h"
#include "frame/HotKeys.h"
#include "model/settings/Settings.h"
#include "model/lists/AddressDatabase.h"
#include "model/lists/AddressRecord.h"
#include "platform/FileSystem.h"
#include "platform/PrinterPort.h"
#include "platform/Screen.h"
#include "model/print/ReturnAddressFile.h"
#include "model/render/PageSizes.h"

namespace markat::app {

struct BrowsePage {
  long long firstShown = 1;
  long long lastShown = 6;
};

struct RunState {
  RunState(platform::Screen& screen, Keyboard& keyboard, platform::FaultHandler& faults,
           platform::FileSystem& files, platform::PrinterPortFactory& printers)
      : screen(screen), keyboard(keyboard), faults(faults), files(files), printers(printers), database(files) {}

  platform::Screen& screen;
  Keyboard& keyboard;
  // The device error trap: reports a fault and returns to have the operation repeated.
  platform::FaultHandler& faults;
  // Every fault of these files goes through the device error trap and is retried.
  platform::FileSystem& files;
  platform::PrinterPortFactory& printers;

  Settings settings;

  db::AddressDatabase database;
  db::AddressRecord currentRecord{};
  long long currentRecordNumber = 0;

  db::AddressRecord returnAddress{};
  print::ReturnAddressList returnAddressList;
  int returnAddressIndex = 0;

  // What envelopes are printed on (--envelope, the ports file): the loading box says when
  // one would not fit it.
  render::PageSize envelope = render::defaultEnvelope();

  BrowsePage browsePage;
  bool logoShown = false;
};

// Record n of the list becomes CurrentRecord, as the file holds it.
inline void makeCurrentRecord(RunState& state, long long n) {
  state.currentRecordNumber = n;
  state.currentRecord = state.database.readRecord(n);
}

}  // namespace markat::app
