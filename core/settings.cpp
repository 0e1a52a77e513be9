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
    return !state.installed && state.canWrite(state.programDir);
}

QString SettingsFilePath(const SharedState &state)
{
    const QString own = state.userSettingsDir.isEmpty()
        ? QString()
        : JoinPath(state.userSettingsDir, SettingsFileName);
    // Installed: never beside the program, whatever lies there or not.
    if (state.installed)
        return own;
    const QString beside = JoinPath(state.programDir, SettingsFileName);
    if (own.isEmpty() || QFileInfo::exists(beside) || ProgramDirIsOwn(state))
        return beside;
    return own;
}

QString FallbackDataDir(const SharedState &state)
{
    if (state.homeDir.isEmpty() || ProgramDirIsOwn(state))
        return state.programDir;
    return state.homeDir;
}

void ReadSettings(SharedState &state)
{
    Settings &settings = state.settings;
    settings.PersonList = QStringList { QString() };
    state.SettingsPath = SettingsFilePath(state);
    state.settingsUnreadable.reset();
    if (state.SettingsPath.isEmpty())
        return;

    // A FIFO, a device or an oversized file reads as missing, and is marked
    // so that no save replaces it.
    const Result<QString> file = ReadTextFile(state.SettingsPath, SettingsFileCap);
    if (!file) {
        if (file.failure().cause != FailureCause::NotFound)
            state.settingsUnreadable = file.failure();
        return;
    }

    settings.UserName.clear();
    settings.UserBirthDate.clear();
    settings.DataDir.clear();

    int personCount = 0;
    ForEachLine(*file, [&](QStringView view) {
        if (view.isEmpty())
            return; // no key
        const QString line = view.toString();
        const QString key = GetWord(line, 1);
        if (key == KeyName) {
            settings.UserName = GetWord(line, 2);
        } else if (key == KeyBirthDate) {
            settings.UserBirthDate = GetWord(line, 2);
        } else if (key == KeyDataDir) {
            settings.DataDir = WithSeparator(GetWord(line, 2));
        } else if (key == KeyPrinter) {
            settings.PrinterMode = GetWord(line, 2);
        } else if (key == KeyPerson) {
            ++personCount;
            if (personCount > settings.PersonList.size())
                settings.PersonList.resize(personCount);
            // Everything after "Name= ", trailing blanks kept. Counted from
            // the key rather than the line start, so leading blanks (a
            // hand-edited file) do not eat into the entry.
            const qsizetype at = line.indexOf(KeyPerson);
            settings.PersonList[personCount - 1] = line.mid(at + PersonPrefixLength);
        }
    });
}

QStringList SettingsLines(const Settings &settings, int slotCount)
{
    QStringList lines {
        KeyName + u' ' + oneLine(settings.UserName),
        KeyBirthDate + u' ' + oneLine(settings.UserBirthDate),
        KeyDataDir + u' ' + oneLine(settings.DataDir),
        KeyPrinter + u' ' + oneLine(settings.PrinterMode),
    };
    const int slots = qMin(slotCount, settings.personSlotCount());
    for (int i = 0; i < slots; ++i) {
        if (!settings.PersonList.at(i).isEmpty())
            lines.append(KeyPerson + u' ' + oneLine(settings.PersonList.at(i)));
    }
    return lines;
}

QByteArray SettingsFileBytes(const Settings &settings, int slotCount)
{
    QString text;
    for (const QString &line : SettingsLines(settings, slotCount))
        text += line + u"\r\n";
    return EncodeText(text);
}

bool PersonListFits(const Settings &settings, const QStringList &entries)
{
    // CP932 takes at most two bytes a character, UTF-8 three and its mark:
    // most lists are far from the cap and need no encoding to tell.
    qint64 characters = 0;
    for (const QString &value :
        { settings.UserName, settings.UserBirthDate, settings.DataDir, settings.PrinterMode })
        characters += value.size() + 16;
    for (const QString &entry : entries)
        characters += entry.size() + PersonPrefixLength + 2;
    if (3 * characters + 3 <= SettingsFileCap)
        return true;
    Settings trial = settings;
    trial.PersonList = entries;
    return SettingsFileBytes(trial, trial.personSlotCount()).size() <= SettingsFileCap;
}

Result<void> WriteSettings(SharedState &state, const Settings &settings, int slotCount)
{
    state.SettingsPath = SettingsFilePath(state);
    if (state.SettingsPath.isEmpty())
        return Failure(FailureCause::NoHomeFolder, NoSettingsFolderReason());
    // What is there but cannot be read stays: it may hold what the user
    // has no other copy of.
    const Result<QByteArray> old = ReadFileBytes(state.SettingsPath, SettingsFileCap);
    if (old || old.failure().cause == FailureCause::NotFound)
        state.settingsUnreadable.reset();
    else
        state.settingsUnreadable = old.failure();
    if (state.settingsUnreadable)
        return Failure(FailureCause::KeptUnreadable,
            state.settingsUnreadable->reason + u'\n' + KeptUnreadableText());
    // Nor does a save write what its reader would refuse.
    const QByteArray bytes = SettingsFileBytes(settings, slotCount);
    if (bytes.size() > SettingsFileCap)
        return Failure(FailureCause::OverCap, SettingsTooLargeText());
    // The per-user folder does not exist before the first save.
    if (state.SettingsPath != JoinPath(state.programDir, SettingsFileName))
        QDir().mkpath(state.userSettingsDir);
    return SaveBytes(state.SettingsPath, bytes);
}

} // namespace rytmo
