#pragma once

// Path rules in one place. The program was designed for drive letters and
// "\"; on POSIX the separator is "/" and a usable directory is an absolute
// path. Both styles are available so that either can be tested anywhere.

#include <QString>
#include <QStringList>

namespace rytmo {

enum class PathStyle { Windows, Posix };

PathStyle NativePathStyle();

QChar PathSeparator(PathStyle style = NativePathStyle());

// Appends the separator unless the text already ends in one of either
// style ("\" or "/").
QString WithSeparator(const QString &path, PathStyle style = NativePathStyle());

// True when dir may serve as a starting directory: Windows - its first
// character, upper-cased, is A-Z; POSIX - it starts with "/" and is not
// "/" alone (what an empty setting reads back as).
bool IsUsableDirectory(const QString &dir, PathStyle style = NativePathStyle());

// dir when usable, else programDir; either way ending in a separator.
QString UsableDataDir(
    const QString &dir, const QString &programDir, PathStyle style = NativePathStyle());

// Joins dir and name with exactly one separator between them (also at a
// root: "/" + "x" is "/x"). An empty dir gives name unchanged.
QString JoinPath(const QString &dir, const QString &name, PathStyle style = NativePathStyle());

// Where the last component of path (its file name) starts: after the last
// separator, Windows style taking "\" and "/"; 0 when there is none.
qsizetype FileNameStart(const QString &path, PathStyle style = NativePathStyle());

// True when the file name of path holds "*" or "?": the pattern the file
// chooser's path box still shows when OK is pressed without picking a file.
// Such a name is never created, written or read (FailureCause::PatternName);
// its directory part may still be used.
bool IsPatternName(const QString &path, PathStyle style = NativePathStyle());

// True when dir is an existing directory this process may create files in.
bool IsWritableDirectory(const QString &dir);

// The folder of a system installation's shared files: share/rytmo beside
// the bin/ folder that holds the program.
QString InstalledDataDir(const QString &programDir);

// The manual beside the program (a portable folder or the build tree) or,
// when it is not there, in the installation's share/rytmo. When neither
// exists, the path beside the program, which the viewer then reports.
QString ManualFilePath(const QString &programDir, PathStyle style = NativePathStyle());

// The folders an installed program runs from: the bin/ folder of the
// prefix the build installs to, and /usr/bin, where the package puts it.
QStringList InstalledProgramDirs();

// True when programDir is one of installedDirs (each compared as the
// folder it names, links resolved). Where the program lives decides it,
// not which files lie beside it: a missing manual makes no portable
// folder of /usr/bin.
bool IsInstalledProgramDir(const QString &programDir, const QStringList &installedDirs);

// IsInstalledProgramDir with InstalledProgramDirs().
bool IsSystemInstallation(const QString &programDir);

// $XDG_CONFIG_HOME/rytmo, or ~/.config/rytmo when it is unset, empty or
// relative (a relative value is to be ignored); empty when neither it nor
// $HOME is an absolute path.
QString UserSettingsDir();

// $XDG_STATE_HOME/rytmo, or ~/.local/state/rytmo, by the same rule: where
// the journal of a file rewritten in place is kept until the rewrite is on
// disk.
QString UserStateDir();

} // namespace rytmo
