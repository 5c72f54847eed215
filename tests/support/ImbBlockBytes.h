#pragma once
// The Intelligent Mail block the print engine sends for a code, to find among a job's bytes.
#include <string>

#include "model/imb/ImbEncoder.h"
#include "model/print/ByteSink.h"
#include "model/print/ImbBlock.h"
#include "model/print/PrinterStream.h"

namespace markat::test {

inline std::string imbBlockBytes(const std::string& tracking, const std::string& routing) {
  print::StringSink sink;
  print::PrinterStream stream(sink);
  print::writeImbBlock(stream, imb::encodeImb(tracking, routing));
  return sink.bytes();
}

}  // namespace markat::test
