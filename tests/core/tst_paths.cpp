/*
 * Checks the helpers that judge, complete, join and take apart paths, and those that find the
 * manual, recognise an installed program folder and choose the user's folders. Most of them take a
 * PathStyle, so the Windows and POSIX rules are both tested on one system, as plain text work
 * driven by table rows. manualFilePath() and installedProgramDir() build a small directory tree
 * for each row and remove it afterwards. userFolders() changes environment variables of the whole
 * process and has to put them back before it compares anything.
 */
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace rytmo;

// Needed before PathStyle can be a column type in addColumn() and QFETCH, and it has to stand
// outside any namespace.
Q_DECLARE_METATYPE(rytmo::PathStyle)

namespace {
// Short names that keep the table rows readable.
constexpr PathStyle Win = PathStyle::Windows;
constexpr PathStyle Posix = PathStyle::Posix;
} // namespace

// The slots with the _data suffix hold the rows and the others hold the check. Only separator()
// has no table, as it has just a few fixed values to compare.
class TestPaths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void separator();
    void withSeparator_data();
    void withSeparator();
    void usableDirectory_data();
    void usableDirectory();
    void usableDataDir_data();
    void usableDataDir();
    void joinPath_data();
    void joinPath();
    void patternName_data();
    void patternName();
    void manualFilePath_data();
    void manualFilePath();
    void manualFilePathInEitherStyle_data();
    void manualFilePathInEitherStyle();
    void installedProgramDir_data();
    void installedProgramDir();
    void userFolders_data();
    void userFolders();
};

void TestPaths::separator()
{
    QCOMPARE(PathSeparator(Win), QChar(u'\\'));
    QCOMPARE(PathSeparator(Posix), QChar(u'/'));
#ifdef Q_OS_WIN
    // This check and the one in the other branch exclude each other: only the one for the system
    // being built on is compiled.
    QCOMPARE(NativePathStyle(), Win);
#else
    QCOMPARE(NativePathStyle(), Posix);
#endif
    // Called without an argument, PathSeparator() must follow the native style, whichever that is.
    QCOMPARE(PathSeparator(), PathSeparator(NativePathStyle()));
}

void TestPaths::withSeparator_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("win: appended")
        << Win << QStringLiteral("C:\\DATA") << QStringLiteral("C:\\DATA\\");
    // Completing a path twice must change nothing: a separator already at the end is not doubled.
    QTest::newRow("win: already there")
        << Win << QStringLiteral("C:\\DATA\\") << QStringLiteral("C:\\DATA\\");
    QTest::newRow("win: root stays single")
        << Win << QStringLiteral("c:\\") << QStringLiteral("c:\\");
    // An empty directory turns into a lone separator. A setting completed this way therefore no
    // longer looks empty when read back, which is why usableDirectory_data() has rows that refuse
    // "\" and "/".
    QTest::newRow("win: empty becomes the separator") << Win << QString() << QStringLiteral("\\");
    QTest::newRow("win: drive only") << Win << QStringLiteral("c:") << QStringLiteral("c:\\");
    QTest::newRow("posix: appended")
        << Posix << QStringLiteral("/home/data") << QStringLiteral("/home/data/");
    QTest::newRow("posix: already there")
        << Posix << QStringLiteral("/home/data/") << QStringLiteral("/home/data/");
    QTest::newRow("posix: root stays single")
        << Posix << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("posix: empty becomes the separator")
        << Posix << QString() << QStringLiteral("/");
    // On POSIX the separator added is "/", whatever the rest of the path looks like.
    QTest::newRow("posix: a backslash is no separator")
        << Posix << QStringLiteral("C:\\DATA") << QStringLiteral("C:\\DATA/");
    // A backslash at the very end does count as an ending here, although it separates nothing on
    // POSIX. Otherwise this value would become "C:\DATA\/".
    QTest::newRow("posix: a stored Windows value ending in a backslash stays")
        << Posix << QStringLiteral("C:\\DATA\\") << QStringLiteral("C:\\DATA\\");
    // The reverse case: on Windows a closing slash is accepted and not turned into a backslash.
    QTest::newRow("win: a value ending in a slash stays")
        << Win << QStringLiteral("C:/DATA/") << QStringLiteral("C:/DATA/");
    QTest::newRow("posix: Japanese name")
        << Posix << QStringLiteral("/home/山田/データ") << QStringLiteral("/home/山田/データ/");
}

void TestPaths::withSeparator()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(WithSeparator(path, style), expected);
}

void TestPaths::usableDirectory_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("usable");
    // A Windows directory must begin with a letter and a colon. Only the spelling is judged, so
    // the rows give the same result whether or not such a drive exists.
    QTest::newRow("win: c:\\data") << Win << QStringLiteral("c:\\data") << true;
    QTest::newRow("win: C:\\DATA\\") << Win << QStringLiteral("C:\\DATA\\") << true;
    QTest::newRow("win: z:") << Win << QStringLiteral("z:") << true;
    QTest::newRow("win: A:\\") << Win << QStringLiteral("A:\\") << true;
    // A digit before the colon is refused; the colon alone is not enough.
    QTest::newRow("win: 1:\\DATA") << Win << QStringLiteral("1:\\DATA") << false;
    QTest::newRow("win: empty") << Win << QString() << false;
    QTest::newRow("win: separator only (empty setting read back)")
        << Win << QStringLiteral("\\") << false;
    // A network path has no drive letter and counts as unusable, even though Windows itself could
    // open it.
    QTest::newRow("win: network path") << Win << QStringLiteral("\\\\server\\share") << false;
    // This letter and the accented one in the next row are letters in Unicode. The rule must
    // therefore compare with A to Z and a to z; a test such as QChar::isLetter() would let them
    // through.
    QTest::newRow("win: full-width letter") << Win << QStringLiteral("ｃ:\\data") << false;
    QTest::newRow("win: accented letter") << Win << QStringLiteral("é:\\data") << false;
    // Blanks in front are not trimmed, so the path fails because it does not start with the
    // letter.
    QTest::newRow("win: blank first") << Win << QStringLiteral(" c:\\data") << false;
    // A POSIX directory must start with "/" and have something after it.
    QTest::newRow("posix: absolute") << Posix << QStringLiteral("/home/data") << true;
    QTest::newRow("posix: absolute with separator")
        << Posix << QStringLiteral("/home/data/") << true;
    // The root alone is refused on POSIX, unlike "A:\" on Windows, because it cannot be told from
    // an empty setting that had a separator added.
    QTest::newRow("posix: separator only (empty setting read back)")
        << Posix << QStringLiteral("/") << false;
    QTest::newRow("posix: empty") << Posix << QString() << false;
    QTest::newRow("posix: relative") << Posix << QStringLiteral("data") << false;
    QTest::newRow("posix: dot relative") << Posix << QStringLiteral("./data") << false;
    // The tilde is a shell shorthand and is not expanded here, so the path counts as relative.
    QTest::newRow("posix: tilde") << Posix << QStringLiteral("~/data") << false;
    QTest::newRow("posix: drive letter") << Posix << QStringLiteral("c:\\data") << false;
    QTest::newRow("posix: blank first") << Posix << QStringLiteral(" /data") << false;
}

void TestPaths::usableDirectory()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, dir);
    QFETCH(bool, usable);
    QCOMPARE(IsUsableDirectory(dir, style), usable);
}

void TestPaths::usableDataDir_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("expected");
    // A usable directory wins over the program directory, and the result ends in a separator.
    QTest::newRow("win: usable, separator appended")
        << Win << QStringLiteral("c:\\data") << QStringLiteral("D:\\Rytmo")
        << QStringLiteral("c:\\data\\");
    QTest::newRow("win: usable as it is")
        << Win << QStringLiteral("c:\\data\\") << QStringLiteral("D:\\Rytmo")
        << QStringLiteral("c:\\data\\");
    // The root of a drive is usable and already ends in its separator, so it comes back unchanged.
    QTest::newRow("win: root") << Win << QStringLiteral("c:\\") << QStringLiteral("D:\\Rytmo")
                               << QStringLiteral("c:\\");
    // "1:\DATA" fails the rule of IsUsableDirectory(), so the program directory takes its place
    // and gets the separator as well.
    QTest::newRow("win: unusable, program directory")
        << Win << QStringLiteral("1:\\DATA") << QStringLiteral("D:\\Rytmo")
        << QStringLiteral("D:\\Rytmo\\");
    QTest::newRow("win: empty, program directory")
        << Win << QString() << QStringLiteral("D:\\Rytmo\\") << QStringLiteral("D:\\Rytmo\\");
    // The lone separator is refused as a data directory, and "D:\" is not given a second
    // backslash.
    QTest::newRow("win: separator only, program directory")
        << Win << QStringLiteral("\\") << QStringLiteral("D:\\") << QStringLiteral("D:\\");
    QTest::newRow("posix: usable, separator appended")
        << Posix << QStringLiteral("/home/data") << QStringLiteral("/opt/rytmo")
        << QStringLiteral("/home/data/");
    // A relative directory would depend on the current working directory; the program directory is
    // used instead.
    QTest::newRow("posix: relative, program directory")
        << Posix << QStringLiteral("data") << QStringLiteral("/opt/rytmo")
        << QStringLiteral("/opt/rytmo/");
    QTest::newRow("posix: empty, program directory")
        << Posix << QString() << QStringLiteral("/opt/rytmo/") << QStringLiteral("/opt/rytmo/");
    QTest::newRow("posix: separator only, program directory")
        << Posix << QStringLiteral("/") << QStringLiteral("/opt/rytmo")
        << QStringLiteral("/opt/rytmo/");
    // "/" is accepted as the program directory although it is refused as a data directory: the
    // fallback is not put through the same rule.
    QTest::newRow("posix: program directory at the root")
        << Posix << QString() << QStringLiteral("/") << QStringLiteral("/");
}

void TestPaths::usableDataDir()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, dir);
    QFETCH(QString, programDir);
    QFETCH(QString, expected);
    // The result can be put straight before a file name, as it ends in a separator in each of the
    // rows.
    QCOMPARE(UsableDataDir(dir, programDir, style), expected);
}

void TestPaths::joinPath_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("posix: plain") << Posix << QStringLiteral("/opt/rytmo")
                                  << QStringLiteral("Rytmo.ini")
                                  << QStringLiteral("/opt/rytmo/Rytmo.ini");
    // One separator stands between the parts, whether the directory brings it or not.
    QTest::newRow("posix: dir ends in separator")
        << Posix << QStringLiteral("/opt/rytmo/") << QStringLiteral("Rytmo.ini")
        << QStringLiteral("/opt/rytmo/Rytmo.ini");
    QTest::newRow("posix: root") << Posix << QStringLiteral("/") << QStringLiteral("Rytmo.ini")
                                 << QStringLiteral("/Rytmo.ini");
    // Both sides bring a separator here and one is dropped: "/opt/" and "/Rytmo.ini" give
    // "/opt/Rytmo.ini".
    QTest::newRow("posix: name starts with separator")
        << Posix << QStringLiteral("/opt/") << QStringLiteral("/Rytmo.ini")
        << QStringLiteral("/opt/Rytmo.ini");
    // Unlike WithSeparator(), an empty directory adds nothing. With a separator the name would
    // become "/Rytmo.ini" and point to the root.
    QTest::newRow("posix: empty dir leaves the name alone")
        << Posix << QString() << QStringLiteral("Rytmo.ini") << QStringLiteral("Rytmo.ini");
    QTest::newRow("win: plain") << Win << QStringLiteral("C:\\RYTMO") << QStringLiteral("Rytmo.ini")
                                << QStringLiteral("C:\\RYTMO\\Rytmo.ini");
    QTest::newRow("win: root") << Win << QStringLiteral("C:\\") << QStringLiteral("Rytmo.ini")
                               << QStringLiteral("C:\\Rytmo.ini");
    QTest::newRow("win: name starts with separator")
        << Win << QStringLiteral("C:\\RYTMO\\") << QStringLiteral("\\Rytmo.ini")
        << QStringLiteral("C:\\RYTMO\\Rytmo.ini");
}

void TestPaths::joinPath()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, dir);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(JoinPath(dir, name, style), expected);
}

void TestPaths::patternName_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qsizetype>("nameStart");
    QTest::addColumn<bool>("pattern");
    // What the path box shows when OK is pressed without picking a file.
    QTest::newRow("posix: any file")
        << Posix << QStringLiteral("/home/data/*.*") << qsizetype(11) << true;
    QTest::newRow("posix: bitmaps")
        << Posix << QStringLiteral("/home/data/*.bmp") << qsizetype(11) << true;
    QTest::newRow("posix: score files at the root")
        << Posix << QStringLiteral("/*.dat") << qsizetype(1) << true;
    QTest::newRow("posix: a question mark")
        << Posix << QStringLiteral("/home/data/bio?.bmp") << qsizetype(11) << true;
    QTest::newRow("posix: a star inside the name")
        << Posix << QStringLiteral("/home/data/a*b") << qsizetype(11) << true;
    // Without a separator the whole path is the name, which starts at 0.
    QTest::newRow("posix: no directory part")
        << Posix << QStringLiteral("*.*") << qsizetype(0) << true;
    QTest::newRow("posix: plain file")
        << Posix << QStringLiteral("/home/data/相関.dat") << qsizetype(11) << false;
    // The star lies before index 8, where the name "data.txt" starts. Only the name decides, so
    // this is no pattern.
    QTest::newRow("posix: star in a directory only")
        << Posix << QStringLiteral("/home/*/data.txt") << qsizetype(8) << false;
    QTest::newRow("posix: question mark in a directory only")
        << Posix << QStringLiteral("/tmp/a?b/bio.bmp") << qsizetype(9) << false;
    // The start equals the length of the path, so the name is empty. Code that reads the character
    // at this index has to check the length first.
    QTest::newRow("posix: directory with a trailing separator")
        << Posix << QStringLiteral("/home/data/") << qsizetype(11) << false;
    QTest::newRow("posix: empty") << Posix << QString() << qsizetype(0) << false;
    // On POSIX the name is "*\x" and starts at 6, so the star belongs to it. If the backslash
    // separated, the name would be just "x" and no pattern.
    QTest::newRow("posix: a backslash is part of the name")
        << Posix << QStringLiteral("/data/*\\x") << qsizetype(6) << true;
    QTest::newRow("win: any file")
        << Win << QStringLiteral("C:\\DATA\\*.*") << qsizetype(8) << true;
    QTest::newRow("win: root") << Win << QStringLiteral("C:\\*.bmp") << qsizetype(3) << true;
    // Windows accepts both separators, and the later one counts: the slash at index 7 puts the
    // start at 8.
    QTest::newRow("win: slash separates too")
        << Win << QStringLiteral("C:\\DATA/*.dat") << qsizetype(8) << true;
    QTest::newRow("win: plain file")
        << Win << QStringLiteral("C:\\DATA\\BIO.BMP") << qsizetype(8) << false;
    // The last backslash is at index 4, so the name is "BIO" and the star in front of it does not
    // count.
    QTest::newRow("win: star in a directory only")
        << Win << QStringLiteral("C:\\*\\BIO") << qsizetype(5) << false;
}

void TestPaths::patternName()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, path);
    QFETCH(qsizetype, nameStart);
    QFETCH(bool, pattern);
    QCOMPARE(FileNameStart(path, style), nameStart);
    // Checked on the same row as the start, since a wildcard counts only from that index on.
    QCOMPARE(IsPatternName(path, style), pattern);
}

void TestPaths::manualFilePath_data()
{
    // The two flags say which manuals are created: one in the program's folder and one in
    // share/rytmo next to that folder.
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QString>("expected");
    QTest::newRow("portable folder") << true << false << "bin/Rytmo.Doc";
    // With both present the one in the program's folder wins, so a portable copy shows its own
    // manual.
    QTest::newRow("both: the one beside") << true << true << "bin/Rytmo.Doc";
    QTest::newRow("installed") << false << true << "share/rytmo/Rytmo.Doc";
    // With neither present the answer is still a path, the one in the program's folder, and not an
    // empty string. Getting a path therefore does not mean that the file exists.
    QTest::newRow("none: the path beside") << false << false << "bin/Rytmo.Doc";
}

void TestPaths::manualFilePath()
{
    QFETCH(bool, beside);
    QFETCH(bool, shared);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString bin = root.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    // Both directories exist in each row, even without a manual, so the result depends on the
    // files and not on the folders.
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("share/rytmo"))));
    for (const auto &[wanted, name] :
        { std::pair { beside, "bin/Rytmo.Doc" }, std::pair { shared, "share/rytmo/Rytmo.Doc" } }) {
        // Opening for writing creates an empty file, closed again when the object goes out of
        // scope. Its contents play no part.
        QFile file(root.filePath(QString::fromLatin1(name)));
        if (wanted)
            QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The path to the shared manual must come back tidy: ".../share/rytmo/Rytmo.Doc" and not
    // ".../bin/../share/rytmo/Rytmo.Doc".
    QCOMPARE(ManualFilePath(bin, PathStyle::Posix), root.filePath(expected));
    // The same folder with a separator at its end must lead to the same file.
    QCOMPARE(ManualFilePath(bin + u'/', PathStyle::Posix), root.filePath(expected));
    // Where the manual lies says nothing about being installed.
    QVERIFY(!IsSystemInstallation(bin));
}

void TestPaths::manualFilePathInEitherStyle_data()
{
    // Folders with no manual beside them or in a share/rytmo beside them.
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("path");
    // At the root the separator must not be doubled: "/Rytmo.Doc".
    QTest::newRow("root") << Posix << QStringLiteral("/") << QStringLiteral("/Rytmo.Doc");
    QTest::newRow("directory") << Posix << QStringLiteral("/opt/rytmo")
                               << QStringLiteral("/opt/rytmo/Rytmo.Doc");
    QTest::newRow("directory ending in /")
        << Posix << QStringLiteral("/opt/rytmo/") << QStringLiteral("/opt/rytmo/Rytmo.Doc");
    // The Windows rows run on other systems too, where "C:\" is no real folder. No manual is found
    // there, and the path is put together in the style asked for.
    QTest::newRow("drive root") << Win << QStringLiteral("C:\\") << QStringLiteral("C:\\Rytmo.Doc");
    QTest::newRow("drive directory")
        << Win << QStringLiteral("C:\\RYTMO") << QStringLiteral("C:\\RYTMO\\Rytmo.Doc");
}

void TestPaths::manualFilePathInEitherStyle()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, programDir);
    QFETCH(QString, path);
    QCOMPARE(ManualFilePath(programDir, style), path);
}

void TestPaths::installedProgramDir_data()
{
    // The program's folder, and where the build installs: names under a
    // scratch root. No manual lies anywhere: it plays no part.
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<bool>("installed");
    QTest::newRow("the installed bin/") << "usr/bin" << true;
    QTest::newRow("the installed bin/, with a separator") << "usr/bin/" << true;
    QTest::newRow("the other installed bin/") << "opt/rytmo/bin" << true;
    // The link sits outside the installed folders but leads to usr/bin, so links have to be
    // resolved before comparing.
    QTest::newRow("a link to an installed bin/") << "link" << true;
    // As plain text this differs from the installed folder; it matches only once ".." is worked
    // out.
    QTest::newRow("the same path spelt with ..") << "usr/lib/../bin" << true;
    QTest::newRow("a build or portable folder") << "home/user/rytmo/bin" << false;
    QTest::newRow("a folder beside it") << "usr/sbin" << false;
    // usr/games is the one folder in the table that is not created below. A missing folder must
    // give false and not match by accident.
    QTest::newRow("a folder that does not exist") << "usr/games" << false;
}

void TestPaths::installedProgramDir()
{
    QFETCH(QString, programDir);
    QFETCH(bool, installed);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // usr/lib is needed although it is no program folder itself: the system can follow
    // "usr/lib/../bin" only if usr/lib exists.
    for (const char *dir :
        { "usr/bin", "usr/lib", "usr/sbin", "opt/rytmo/bin", "home/user/rytmo/bin" })
        QVERIFY(QDir().mkpath(root.filePath(QString::fromLatin1(dir))));
    // The first argument is the target and the second the new link, so "link" points to usr/bin.
    QVERIFY(QFile::link(
        root.filePath(QStringLiteral("usr/bin")), root.filePath(QStringLiteral("link"))));
    // Two folders are given, and matching either one is enough; the rows use both, so looking only
    // at the first entry would fail.
    const QStringList installedDirs { root.filePath(QStringLiteral("opt/rytmo/bin")),
        root.filePath(QStringLiteral("usr/bin")) };
    QCOMPARE(IsInstalledProgramDir(root.filePath(programDir), installedDirs), installed);
}

void TestPaths::userFolders_data()
{
    // XDG_CONFIG_HOME and XDG_STATE_HOME count only as absolute paths;
    // HOME gives the standard folders otherwise.
    QTest::addColumn<QByteArray>("xdg"); // "-": unset
    QTest::addColumn<QByteArray>("home"); // "-": unset
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("state");
    // An absolute XDG path wins over HOME, and the program's own folder name is added to it.
    QTest::newRow("both set, absolute")
        << QByteArray("/x/base") << QByteArray("/h") << "/x/base/rytmo"
        << "/x/base/rytmo";
    // The two defaults differ: settings go under .config and state under .local/state.
    QTest::newRow("unset") << QByteArray("-") << QByteArray("/h") << "/h/.config/rytmo"
                           << "/h/.local/state/rytmo";
    // A variable that is set but empty counts as unset. Adding the folder name to it would give
    // "/rytmo" at the root.
    QTest::newRow("empty") << QByteArray("") << QByteArray("/h") << "/h/.config/rytmo"
                           << "/h/.local/state/rytmo";
    QTest::newRow("relative: ignored")
        << QByteArray("rel/cfg") << QByteArray("/h") << "/h/.config/rytmo"
        << "/h/.local/state/rytmo";
    QTest::newRow("relative with a dot: ignored")
        << QByteArray("./cfg") << QByteArray("/h") << "/h/.config/rytmo"
        << "/h/.local/state/rytmo";
    // The path is tidied: the double slash and the closing slash disappear before the folder name
    // is added.
    QTest::newRow("absolute, untidy")
        << QByteArray("/x//base/") << QByteArray("/h") << "/x/base/rytmo"
        << "/x/base/rytmo";
    // With no usable XDG path and no home the result is empty, not a path relative to wherever the
    // program was started.
    QTest::newRow("relative, no home")
        << QByteArray("rel") << QByteArray("-") << QString() << QString();
    // HOME has to be absolute as well; "h" is refused and nothing is left to fall back on.
    QTest::newRow("unset, relative home")
        << QByteArray("-") << QByteArray("h") << QString() << QString();
}

void TestPaths::userFolders()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QString, config);
    QFETCH(QString, state);
    // The caller's environment comes back whatever the test finds.
    const char *const names[] = { "XDG_CONFIG_HOME", "XDG_STATE_HOME", "HOME" };
    // An optional keeps "unset" apart from "set but empty". qgetenv() returns an empty array for
    // both, so restoring from that alone could define a variable that was not there.
    std::optional<QByteArray> saved[3];
    for (int i = 0; i < 3; ++i) {
        if (qEnvironmentVariableIsSet(names[i]))
            saved[i] = qgetenv(names[i]);
    }
    // An empty optional removes the variable, while a value, even an empty one, is set.
    const auto set = [](const char *name, const std::optional<QByteArray> &value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    };
    // Turns the "-" of the table into "unset"; the empty string stays a value, which the "empty"
    // row needs.
    const auto given = [](const QByteArray &value) {
        return value == "-" ? std::nullopt : std::optional<QByteArray>(value);
    };
    set(names[0], given(xdg));
    set(names[1], given(xdg));
    set(names[2], given(home));
    // Both results are kept in local variables, so that the environment can be restored before
    // they are checked.
    const QString configDir = UserSettingsDir();
    const QString stateDir = UserStateDir();
    // Must stay ahead of the comparisons: QCOMPARE returns from the function on a mismatch and
    // would skip the restoring, leaving the changed HOME to later rows.
    for (int i = 0; i < 3; ++i)
        set(names[i], saved[i]);
    QCOMPARE(configDir, config);
    QCOMPARE(stateDir, state);
}

// Runs without an application object, so the folder names checked above cannot come from an
// application name set on one.
QTEST_APPLESS_MAIN(TestPaths)
#include "tst_paths.moc"
