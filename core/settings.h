#pragma once

// The settings file beside the program: one "key= value" line each for the
// user's name, birth date, data directory and printer mode, then one
// "Name= entry" line per person-list entry. Keys match exactly; unknown
// and mis-cased keys are ignored; the last of a repeated key wins.

#include "core/sharedstate.h"
#include "core/textfile.h"

namespace rytmo {

QString SettingsFilePath(const SharedState &state);

// Replaces the persisted values by the file's. A missing or unreadable file
// leaves the four single values as they were (the person list is always
// reset to one empty slot first); PrinterMode survives a file without a
// "Printer=" line. Never fails: what cannot be read is skipped.
void ReadSettings(SharedState &state);

// Rewrites the whole file atomically: the four single values, then slots 1 to
// slotCount of the person list, empty slots left out. On failure the old file
// stays whole and the result says why.
SaveResult WriteSettings(SharedState &state, int slotCount);

// The settings text as lines, for WriteSettings and its tests. A line break
// inside a value is written as a blank, so each value stays on its line.
QStringList SettingsLines(const SharedState &state, int slotCount);

} // namespace rytmo
