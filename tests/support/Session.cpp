/*
 * Runs the program against a scripted keyboard and printer ports that only record. Each port
 * gathers its bytes and hands them to the CapturePrinterPorts that opened it, as a job on finish()
 * or as abandoned when destroyed without it. A port keeps a reference to that factory, so it must
 * not outlive it.
 */
#include "support/Session.h"

#include "model/lists/AddressRecord.h"

namespace markat::test {
namespace {

class CapturePort : public platform::PrinterPort {
 public:
  explicit CapturePort(CapturePrinterPorts& owner) : owner_(owner) { ++owner_.openPorts; }
  ~CapturePort() override {
    if (!finished_) owner_.abandoned.push_back(bytes_);
    --owner_.openPorts;
  }
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  void finish() override {
    owner_.jobs.push_back(bytes_);
    finished_ = true;
  }

 private:
  CapturePrinterPorts& owner_;
  std::string bytes_;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<platform::PrinterPort> CapturePrinterPorts::open(const std::string& portSetting) {
  portsOpened.push_back(portSetting);
  return std::make_unique<CapturePort>(*this);
}

Session::Session() = default;

app::Program& Session::program(const std::string& commandTail) {
  // Replaces the program of the run before, so a reference returned by an earlier call is no
  // longer valid.
  program_ = std::make_unique<app::Program>(keys, files, printers, commandTail);
  return *program_;
}

app::ProgramResult Session::run(const std::string& commandTail) { return program(commandTail).run(); }

std::string listBytes(std::initializer_list<std::initializer_list<std::string_view>> records) {
  std::string bytes;
  for (auto lines : records) {
    db::AddressRecord record = db::makeRecord(lines);
    bytes.append(record.bytes.data(), record.bytes.size());
  }
  return bytes;
}

}  // namespace markat::test
