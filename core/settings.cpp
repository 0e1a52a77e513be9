#include "core/settings.h"

#include "core/paths.h"
#include "core/textutils.h"

#include <QDir>
#include <QFileInfo>

namespace rytmo {

namespace {
const QString KeyName = QStringLiteral("氏名=");
const QString KeyBirthDate = QStringLiteral("生年月日=");
const QString KeyDataDir = QStringLiteral("DataDir=");
const QString KeyPrinter = QStringLiteral("Printer=");
const QString KeyPerson = QStringLiteral("Name=");
constexpr int PersonPrefixLength = 6; // "Name= "

// A value is one line of the file: a line break inside it (pasted text)
// would split it and forge a line of its own, so it is written as a blank.
QString oneLine(QString value)
{
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}
} // namespace

bool ProgramDirIsOwn(const SharedState &state)
{
    return state.canWrite(state.programDir) && !IsSystemInstallation(state.programDir);
}

QString SettingsFilePath(const SharedState &state)
{
    const QString beside = JoinPath(state.programDir, SettingsFileName);
    if (state.userSettingsDir.isEmpty() || QFileInfo::exists(beside) || ProgramDirIsOwn(state))
        return beside;
    return JoinPath(state.userSettingsDir, SettingsFileName);
}

QString FallbackDataDir(const SharedState &state)
{
    if (state.homeDir.isEmpty() || ProgramDirIsOwn(state))
        return state.programDir;
    return state.homeDir;
}

void ReadSettings(SharedState &state)
{
    state.PersonList = QStringList { QString() };
    state.SettingsPath = SettingsFilePath(state);

    // A FIFO, a device or an oversized file reads as missing.
    const TextResult file = ReadTextFile(state.SettingsPath, SettingsFileCap);
    if (!file.ok)
        return;

    state.UserName.clear();
    state.UserBirthDate.clear();
    state.DataDir.clear();

    int personCount = 0;
    ForEachLine(file.text, [&](QStringView view) {
        if (view.isEmpty())
            return; // no key
        const QString line = view.toString();
        const QString key = GetWord(line, 1);
        if (key == KeyName) {
            state.UserName = GetWord(line, 2);
        } else if (key == KeyBirthDate) {
            state.UserBirthDate = GetWord(line, 2);
        } else if (key == KeyDataDir) {
            state.DataDir = WithSeparator(GetWord(line, 2));
        } else if (key == KeyPrinter) {
            state.PrinterMode = GetWord(line, 2);
        } else if (key == KeyPerson) {
            ++personCount;
            if (personCount > state.PersonList.size())
                state.PersonList.resize(personCount);
            // Everything after "Name= ", trailing blanks kept. Counted from
            // the key rather than the line start, so leading blanks (a
            // hand-edited file) do not eat into the entry.
            const qsizetype at = line.indexOf(KeyPerson);
            state.PersonList[personCount - 1] = line.mid(at + PersonPrefixLength);
        }
    });
}

QStringList SettingsLines(const SharedState &state, int slotCount)
{
    QStringList lines {
        KeyName + u' ' + oneLine(state.UserName),
        KeyBirthDate + u' ' + oneLine(state.UserBirthDate),
        KeyDataDir + u' ' + oneLine(state.DataDir),
        KeyPrinter + u' ' + oneLine(state.PrinterMode),
    };
    const int slots = qMin(slotCount, state.personSlotCount());
    for (int i = 0; i < slots; ++i) {
        if (!state.PersonList.at(i).isEmpty())
            lines.append(KeyPerson + u' ' + oneLine(state.PersonList.at(i)));
    }
    return lines;
}

SaveResult WriteSettings(SharedState &state, int slotCount)
{
    state.SettingsPath = SettingsFilePath(state);
    // The per-user folder does not exist before the first save.
    if (state.SettingsPath != JoinPath(state.programDir, SettingsFileName))
        QDir().mkpath(state.userSettingsDir);
    return WriteTextLines(state.SettingsPath, SettingsLines(state, slotCount));
}

QString SettingsNotWrittenMessage(const SharedState &state, const SaveResult &saved)
{
    return QStringLiteral("設定ファイル ") + QDir::toNativeSeparators(state.SettingsPath)
        + QStringLiteral(" に書き込めませんでした。\n") + saved.error;
}

} // namespace rytmo
