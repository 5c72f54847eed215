#include "screens/print/PrintJob.h"

namespace markat::print {

std::unique_ptr<PortSink> openPrintJob(app::RunState& state) {
  return std::make_unique<PortSink>(state.printers, state.faults, state.settings.printerPort);
}

StepBoundary hotKeyBoundary(app::RunState& state) {
  return [&keyboard = state.keyboard] { keyboard.checkpoint(); };
}

}  // namespace markat::print
