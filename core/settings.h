#pragma once

// The settings file: one "key= value" line each for the
// user's name, birth date, data directory and printer mode, then one
// "Name= entry" line per person-list entry. Keys match exactly; unknown
// and mis-cased keys are ignored; the last of a repeated key wins.

#include "core/sharedstate.h"
#include "core/textfile.h"

namespace rytmo {

// The longest value a settings field takes: what a text box holds.
constexpr int SettingsValueMax = 32767;

// True when the program's folder is the user's own: they may write it, and
// the program is not installed there (root could write /usr/bin, but it
// belongs to the package).
bool ProgramDirIsOwn(const SharedState &state);

// Installed: userSettingsDir/Rytmo.ini, never beside the program (empty
// without a userSettingsDir). Otherwise beside the program when a
// Rytmo.ini is already there (a portable folder stays portable) or the
// folder is the user's own, else userSettingsDir/Rytmo.ini; without a
// userSettingsDir, always beside.
QString SettingsFilePath(const SharedState &state);

// Where choosers start when the data directory is not usable: the program's
// folder when it is the user's own, else the user's home (the program's
// folder again when no home is set).
QString FallbackDataDir(const SharedState &state);

// Replaces state.settings by the file's. A missing or unreadable file
// leaves the four single values as they were (the person list is always
// reset to one empty slot first); PrinterMode survives a file without a
// "Printer=" line. Never fails: what cannot be read is skipped, and a file
// that is there but cannot be read leaves its reason in
// settingsUnreadable.
void ReadSettings(SharedState &state);

// Rewrites the whole file of state (SettingsPath) atomically with settings, creating its folder
// when needed: the four single values, then slots 1 to slotCount of the person list, empty slots
// left out. state.settings is not touched: a dialog writes its copy and makes it the shared one
// once it is written. On failure the old file stays whole and the result says why. Refused, with
// nothing written: a file that is there but cannot be read (it is never overwritten;
// settingsUnreadable says why), and a text longer than the reader's cap. The messages about the
// file are in core/messages.h.
Result<void> WriteSettings(SharedState &state, const Settings &settings, int slotCount);

// The bytes WriteSettings writes.
QByteArray SettingsFileBytes(const Settings &settings, int slotCount);

// Whether the file stays within the reader's cap with entries as its
// person list.
bool PersonListFits(const Settings &settings, const QStringList &entries);

// The settings text as lines, for WriteSettings and its tests. A line break
// inside a value is written as a blank, so each value stays on its line.
QStringList SettingsLines(const Settings &settings, int slotCount);

} // namespace rytmo
