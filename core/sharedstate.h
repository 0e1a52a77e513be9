#pragma once

// The values every window shares for the whole run. One object is made in
// main() and handed by reference to each window; there are no globals.

#include "core/failure.h"
#include "core/paths.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace rytmo {

inline const QString ProgramFileName = QStringLiteral("Rytmo.exe");
inline const QString ProgramVersion = QStringLiteral("2.0");
inline const QString SettingsFileName = QStringLiteral("Rytmo.ini");
inline const QString ManualFileName = QStringLiteral("Rytmo.Doc");

// What the settings file holds, as one value: a dialog that edits it works
// on a copy and hands it back on OK, so Cancel has nothing to undo.
struct Settings
{
    QString UserName;
    QString UserBirthDate;
    QString DataDir;
    QString PrinterMode;
    // Slot i of the person list is PersonList[i - 1]; there is always at
    // least one slot, and an empty slot holds no entry.
    QStringList PersonList { QString() };

    int personSlotCount() const { return int(PersonList.size()); }
};

class SharedState
{
public:
    // Persisted in the settings file.
    Settings settings;

    // The request being charted.
    QString SubjectName;
    QString SubjectBirthDate;
    QString ChartDate;
    int ChartSpan = 0; // 0: two weeks around ChartDate, 1: one month from it

    // Set by ReadSettings.
    QString SettingsPath;
    // Why the settings file that is there could not be read (over the cap,
    // not a regular file, no permission, ...); none when it was read or
    // there is none. Such a file is never overwritten.
    std::optional<Failure> settingsUnreadable;

    // The directory the program file lives in (a temporary one in tests).
    QString programDir;
    // Whether the program runs from where it is installed (IsSystemInstallation
    // of programDir, set in main): then its settings never lie beside it.
    bool installed = false;

    // Rewrites in place that were cut off and could not be finished at
    // start-up (FinishInterruptedRewrites, in main): the main menu says so.
    QStringList unfinishedRewrites;

    // Where the settings go when the program's folder is not the user's own,
    // and where a chooser without a usable data directory starts then. Left
    // empty (as in most tests), the program's folder serves for both.
    QString userSettingsDir;
    QString homeDir;

    // Whether a directory may be written; tests replace it, because root
    // may write everywhere whatever the permission bits say.
    std::function<bool(const QString &)> canWrite
        = [](const QString &dir) { return IsWritableDirectory(dir); };

    // Today's date; tests replace the clock.
    std::function<QDate()> clock = [] { return QDate::currentDate(); };
    QDate today() const { return clock(); }
};

} // namespace rytmo
