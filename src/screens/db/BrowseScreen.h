#pragma once
// The browse display: six records of the in-memory table at a time, paged by hot keys.
#include "frame/RunState.h"

namespace markat::db {

// Draws the page last shown and waits for a hot key; never returns normally.
[[noreturn]] void BrowseScreen(app::RunState& state);
// PgUp and PgDn, from any screen: move the page, then show the browse display.
[[noreturn]] void showPreviousPage(app::RunState& state);
[[noreturn]] void showNextPage(app::RunState& state);
// F4, from any screen: asks for a record number and prints that record's envelope.
void printRecordByNumber(app::RunState& state);

}  // namespace markat::db
