#pragma once
// One envelope as printer bytes: reset, font, return address, the address block at the
// margins with its optional POSTNET bar code, attention line, form feed.
#include <array>
#include <string>

#include "frame/RunState.h"
#include "model/print/PrinterStream.h"

namespace markat::print {

// Typed lines go out exactly as typed; Record lines are the stored 30-character lines.
// The two differ also in the small return-address test and the attention line's end.
enum class AddressSource { Typed, Record };

using AddressLines = std::array<std::string, 5>;

// Writes the envelope to the open stream and closes it. A hot key acting between two
// steps unwinds out of here with the stream still open: its owner abandons the job.
void printEnvelope(app::RunState& state, PrinterStream& stream, const AddressLines& lines,
                   const std::string& attentionText, AddressSource source);

}  // namespace markat::print
