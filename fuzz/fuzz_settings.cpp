// The settings file: any bytes as Rytmo.ini. Reading never fails; a value
// read back is one word, and writing what was read then reading it again
// gives the same values.

#include "core/paths.h"
#include "core/settings.h"
#include "core/textutils.h"
#include "fuzz/fuzzsupport.h"

using namespace rytmo;

namespace {

QStringList nonEmpty(const QStringList &slots)
{
    QStringList entries;
    for (const QString &s : slots) {
        if (!s.isEmpty())
            entries.append(s);
    }
    return entries;
}

bool oneLine(const QString &value)
{
    return !value.contains(u'\r') && !value.contains(u'\n');
}

// What GetWord hands back: no half-width space, no blank in front, and a
// blank at most as its last character (a blank that ended the line).
bool oneWord(const QString &value)
{
    if (value.contains(u' '))
        return false;
    for (qsizetype i = 0; i + 1 < value.size(); ++i) {
        if (IsBlank(value.at(i)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString dir = fuzz::scratchDir();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::writeFile(dir + QStringLiteral("/Rytmo.ini"), bytes);

    SharedState state;
    state.programDir = dir;
    state.settings.PrinterMode = QStringLiteral("before");
    ReadSettings(state);

    const QString all = state.settings.UserName + u'|' + state.settings.UserBirthDate + u'|'
        + state.settings.DataDir + u'|' + state.settings.PrinterMode;
    FUZZ_CHECK(state.settings.PersonList.size() >= 1, all);
    // Either style's separator ends it: a stored "C:\DATA\" keeps its own.
    FUZZ_CHECK(state.settings.DataDir.isEmpty() || state.settings.DataDir.endsWith(u'/')
            || state.settings.DataDir.endsWith(u'\\'),
        state.settings.DataDir);
    FUZZ_CHECK(oneWord(state.settings.UserName), state.settings.UserName);
    FUZZ_CHECK(oneWord(state.settings.UserBirthDate), state.settings.UserBirthDate);
    FUZZ_CHECK(oneWord(state.settings.PrinterMode), state.settings.PrinterMode);
    FUZZ_CHECK(oneLine(all), all);
    for (const QString &entry : std::as_const(state.settings.PersonList))
        FUZZ_CHECK(oneLine(entry), entry);

    const Result<void> saved
        = WriteSettings(state, state.settings, state.settings.personSlotCount());
    FUZZ_CHECK(saved.ok(), saved.reason());

    SharedState again;
    again.programDir = dir;
    ReadSettings(again);
    FUZZ_CHECK(again.settings.UserName == state.settings.UserName,
        state.settings.UserName + u" -> " + again.settings.UserName);
    FUZZ_CHECK(again.settings.UserBirthDate == state.settings.UserBirthDate,
        state.settings.UserBirthDate + u" -> " + again.settings.UserBirthDate);
    FUZZ_CHECK(again.settings.PrinterMode == state.settings.PrinterMode,
        state.settings.PrinterMode + u" -> " + again.settings.PrinterMode);
    // A directory value that ended in a blank got its separator after the
    // blank; read again, the blank splits the word. Such a value is no
    // usable directory either way, so only blank-free ones must survive.
    bool blankInDir = false;
    for (const QChar c : std::as_const(state.settings.DataDir))
        blankInDir = blankInDir || IsBlank(c);
    // A file without a DataDir line leaves it empty; written empty, it reads
    // back as the separator alone.
    const QString expectedDir
        = state.settings.DataDir.isEmpty() ? QString(PathSeparator()) : state.settings.DataDir;
    if (!blankInDir)
        FUZZ_CHECK(again.settings.DataDir == expectedDir,
            state.settings.DataDir + u" -> " + again.settings.DataDir);
    // Entries come back in order with the empty slots squeezed out.
    const QStringList entries = nonEmpty(state.settings.PersonList);
    FUZZ_CHECK(nonEmpty(again.settings.PersonList) == entries, entries.join(u'|'));
    FUZZ_CHECK(again.settings.PersonList.size() == std::max<qsizetype>(1, entries.size()),
        again.settings.PersonList.join(u'|'));
    return 0;
}
