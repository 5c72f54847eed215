/*
 * Holds the steps the print commands share around a job: opening the port, giving or previewing a
 * bar code, polling for hot keys and closing with notes on row 23. The bar code helpers read the
 * mailing settings from the files on each call, so a change applies at once.
 */
#include "screens/print/PrintJob.h"

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"

namespace markat::print {

std::unique_ptr<PortSink> openPrintJob(app::RunState& state) {
  // A key that cancels the print acts also while the port waits for its printer.
  return std::make_unique<PortSink>(state.printers, state.faults, state.settings.printerPort, hotKeyBoundary(state));
}

std::optional<std::string> barcodeNotice(app::RunState& state) {
  if (!app::isOn(state.settings.printBarCode)) return std::nullopt;
  return barcodeNotice(app::readImbSettings(state.files).settings);
}

void giveBarcode(app::RunState& state, EnvelopeJob& job) {
  startJobBarcodes(state.files, app::readImbSettings(state.files).settings, job.printBarCode, 1).apply(job, 0);
}

EnvelopeJob withNextBarcode(app::RunState& state, EnvelopeJob job) {
  // Unlike startJobBarcodes, this is not handed the files, so it has no way to store a serial.
  nextJobBarcodes(app::readImbSettings(state.files).settings, job.printBarCode).apply(job, 0);
  return job;
}

StepBoundary hotKeyBoundary(app::RunState& state) {
  // The callback holds a reference to the keyboard, so it must not outlive state.
  return [&keyboard = state.keyboard] { keyboard.checkpoint(); };
}

void finishPrintJob(app::RunState& state, PortSink& job, const std::vector<std::string>& told) {
  constexpr int NoteMs = 3000;
  // Closed first, because the notices and the job's name are read from the finished job.
  job.close();
  std::vector<std::string> notes = job.notices();
  if (!job.handedOverAs().empty()) notes.insert(notes.begin(), "sent as " + job.handedOverAs());
  notes.insert(notes.end(), told.begin(), told.end());
  platform::Screen& s = state.screen;
  for (const std::string& note : notes) {
    s.setColour(app::Colour::Normal);
    s.clearRows(23, 23);
    app::put(s, 23, 5, app::Colour::Bright, note.substr(0, platform::ScreenCols - 4));
    state.keyboard.pauseFor(NoteMs);
  }
}

}  // namespace markat::print
