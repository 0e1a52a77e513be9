#pragma once

// The settings file: one "key= value" line each for the
// user's name, birth date, data directory and printer mode, then one
// "Name= entry" line per person-list entry. Keys match exactly; unknown
// and mis-cased keys are ignored; the last of a repeated key wins.

#include "core/sharedstate.h"
#include "core/textfile.h"

namespace rytmo {

// True when the program's folder is the user's own: they may write it, and
// it is not the bin/ folder of a system installation (which root could
// write, but which belongs to the package).
bool ProgramDirIsOwn(const SharedState &state);

// Beside the program when a Rytmo.ini is already there (a portable folder
// stays portable) or the folder is the user's own; otherwise
// userSettingsDir/Rytmo.ini. Without a userSettingsDir, always beside.
QString SettingsFilePath(const SharedState &state);

// Where choosers start when the data directory is not usable: the program's
// folder when it is the user's own, else the user's home (the program's
// folder again when no home is set).
QString FallbackDataDir(const SharedState &state);

// Replaces the persisted values by the file's. A missing or unreadable file
// leaves the four single values as they were (the person list is always
// reset to one empty slot first); PrinterMode survives a file without a
// "Printer=" line. Never fails: what cannot be read is skipped.
void ReadSettings(SharedState &state);

// Rewrites the whole file atomically, creating its folder when needed: the four single values, then
// slots 1 to slotCount of the person list, empty slots left out. On failure the old file stays
// whole and the result says why.
SaveResult WriteSettings(SharedState &state, int slotCount);

// The settings text as lines, for WriteSettings and its tests. A line break
// inside a value is written as a blank, so each value stays on its line.
QStringList SettingsLines(const SharedState &state, int slotCount);

// The message of an OK whose WriteSettings failed: the file (as the system
// writes paths) and the reason, the same in every window that saves.
QString SettingsNotWrittenMessage(const SharedState &state, const SaveResult &saved);

} // namespace rytmo
