/*
 * Composes the Japanese message texts from fixed phrases, names, numbers and ready-made reasons;
 * nothing is shown or changed here. FailureReason turns a cause into a sentence, and the longer
 * messages take a reason in from a Failure or an argument, mostly on a line of its own. Messages
 * about files the user picked go through intoFile and fromFile, which leave that line out when
 * there is no reason. Names and typed texts are joined with +, while arg() fills in numbers only,
 * so a "%1" inside a file name stays as it is.
 */
#include "core/messages.h"

#include "core/correlationtable.h"
#include "core/pointtables.h"
#include "core/rewrite.h"
#include "core/settings.h"
#include "core/sharedstate.h"

#include <QDir>
#include <QStringList>

namespace rytmo {

namespace {

// One sentence for each cause; none keeps the system's English.
const char16_t *sentence(FailureCause cause)
{
    // Without a default label, a compiler that checks switches over enums can point at a cause
    // added without a sentence here.
    switch (cause) {
    case FailureCause::NoPermission:
        return u"アクセス権がありません。";
    case FailureCause::DiskFull:
        return u"ディスクの空きが足りません。";
    case FailureCause::NotFound:
        return u"ファイルまたはディレクトリが見つかりません。";
    case FailureCause::ReadOnlyFileSystem:
        return u"読み取り専用のファイルシステムです。";
    case FailureCause::IsDirectory:
        return u"ファイルではなくディレクトリです。";
    case FailureCause::FileTooLarge:
        return u"ファイルが大きすぎます。";
    case FailureCause::NotDirectory:
        return u"パスの途中にディレクトリでないものがあります。";
    case FailureCause::NameTooLong:
        return u"ファイル名が長すぎます。";
    case FailureCause::LinkLoop:
        return u"シンボリックリンクが循環しているか、たどる段数が多すぎます。";
    case FailureCause::NotRegularFile:
        return u"通常のファイルではありません。";
    case FailureCause::RunningProgram:
        return u"ファイルは実行中のプログラムが使っています。";
    case FailureCause::AlreadyExists:
        return u"同じ名前のファイルがすでにあります。";
    case FailureCause::Busy:
        return u"ファイルまたはデバイスが使用中です。";
    case FailureCause::TooManyLinks:
        return u"リンクの数が多すぎます。";
    case FailureCause::OtherFileSystem:
        return u"別のファイルシステムへは移せません。";
    case FailureCause::DirectoryNotEmpty:
        return u"ディレクトリが空ではありません。";
    case FailureCause::DiskError:
        return u"ディスクの読み書きでエラーが起きました。";
    case FailureCause::NoDevice:
        return u"デバイスが見つかりません。";
    case FailureCause::NoMedium:
        return u"ドライブにメディアが入っていません。";
    case FailureCause::NameOrOperationRefused:
        return u"このファイル名かこの操作は、ファイルシステムが受け付けません。";
    case FailureCause::OperationRefused:
        return u"この操作は、ファイルシステムが受け付けません。";
    case FailureCause::TooLargeToHandle:
        return u"ファイルが大きすぎて扱えません。";
    case FailureCause::InUse:
        return u"ファイルがほかのプログラムに使われています。しばらくしてからやり直してください。";
    case FailureCause::NoLock:
        return u"ファイルをロックできません。";
    case FailureCause::Interrupted:
        return u"操作が中断されました。";
    case FailureCause::TooManyOpenFiles:
        return u"開いているファイルが多すぎます。";
    case FailureCause::OutOfMemory:
        return u"メモリが足りません。";
    case FailureCause::NetworkFileGone:
        return u"ネットワーク上のファイルが使えなくなりました。";
    case FailureCause::Disconnected:
        return u"ファイルのある場所との接続が切れています。";
    case FailureCause::NoAnswer:
        return u"ファイルのある場所から応答がありません。";
    case FailureCause::RemoteDiskError:
        return u"ファイルのある場所で読み書きのエラーが起きました。";
    case FailureCause::FileSystemDamaged:
        return u"ファイルシステムが壊れています。";
    case FailureCause::WriteEndClosed:
        return u"書き込み先が閉じられました。";
    case FailureCause::NotHandled:
    case FailureCause::OtherSystemError:
        return u"ファイルを扱えませんでした。";

    case FailureCause::OverCap:
        return u"ファイルが大きすぎて読み込めません。";
    case FailureCause::PatternName:
        return u"ファイル名に * や ? は使えません。ファイルを選んでください。";
    case FailureCause::NoHomeFolder:
        return u"ホームディレクトリが分かりません。";
    case FailureCause::KeptUnreadable:
        return u"読み込めない設定ファイルは上書きしません。";
    case FailureCause::OverlongCell:
        break; // names the length: overlongCell()
    case FailureCause::BadScoreDirectory:
        return u"ディレクトリの指定が変です？？？";
    case FailureCause::NoScoreData:
        return u"ファイルが無いか、データがありません";
    case FailureCause::NoChartImage:
        return u"グラフの画像がありません。";
    case FailureCause::ImageNotEncoded:
        return u"グラフの画像をビットマップにできませんでした。";
    case FailureCause::PrintNotStarted:
        return u"印刷を始められませんでした。";
    case FailureCause::PageNotMade:
        return u"印刷するページを作れませんでした。";
    case FailureCause::UnreadableDate:
        return u"日付として読めません。";

    case FailureCause::PrintLibraryMissing:
        return u"印刷システムのライブラリが見つかりません。";
    case FailureCause::PrintLibraryUnusable:
        return u"印刷システムのライブラリが使えません。";
    case FailureCause::PrintSystemUnreachable:
        return u"印刷システムに接続できません。";
    case FailureCause::PrintSystemSilent:
        return u"印刷システムが応答しません。";
    case FailureCause::PrinterNotAccepting:
        return u"プリンタが印刷を受け付けていません。";
    case FailureCause::PrinterNotFound:
        return u"プリンタが見つかりません。";
    case FailureCause::PrintNotAllowed:
        return u"印刷が許可されていません。";
    case FailureCause::PrintRefused:
        return u"印刷システムが印刷を受け付けませんでした。";
    case FailureCause::NoDefaultPrinter:
        return u"既定のプリンタがありません。";
    }
    // Reached by OverlongCell, whose sentence needs a number put in and so cannot be a fixed
    // literal, and by a value outside the enum. FailureReason deals with both.
    return nullptr;
}

QString overlongCell()
{
    return QStringLiteral("%1 文字を超える長さのセルがあります。")
        .arg(CorrelationTable::MaxCellLength);
}

// withReason("A", "") stays "A"; with "B" it becomes "A\nB". Without the test, a message with no
// reason would end in a stray line end.
QString withReason(QString text, const QString &reason)
{
    if (!reason.isEmpty())
        text += u'\n' + reason;
    return text;
}

// "ファイル " + name + " に" (or " を"), what on the next line, and the reason
// on a line of its own when there is one: the messages about a file the
// user chose.
QString intoFile(const QString &name, const QString &what, const QString &reason = {})
{
    return withReason(QStringLiteral("ファイル ") + name + QStringLiteral(" に\n") + what, reason);
}

QString fromFile(const QString &name, const QString &what, const QString &reason = {})
{
    // Differs from intoFile only in the particle: を goes with opening the file, に with storing
    // into it.
    return withReason(QStringLiteral("ファイル ") + name + QStringLiteral(" を\n") + what, reason);
}

// The end of every chart output message.
const QString Output = QStringLiteral("のグラフを出力しました。");
// Both endings begin with の, so a title goes directly in front: 相関図 gives 相関図のグラフを出力できませんでした。
const QString NotOutput = QStringLiteral("のグラフを出力できませんでした。");

} // namespace

// ---- Reason lines

QString FailureReason(FailureCause cause)
{
    // Must come first: sentence() gives null for this cause, and the fallback below would then
    // hide the length limit.
    if (cause == FailureCause::OverlongCell)
        return overlongCell();
    if (const char16_t *text = sentence(cause))
        return QString::fromUtf16(text);
    // The recursion is one step deep, since NotHandled has a sentence in the switch. Taking that
    // sentence away would make it endless.
    return FailureReason(FailureCause::NotHandled);
}

QString SystemErrorReason(int error)
{
    return QStringLiteral("ファイルを扱えませんでした（システムのエラー番号 %1）。").arg(error);
}

QString PrintRefusedReason(int code)
{
    // Opens with the words of the PrintRefused sentence above; change the two together so that
    // both forms read alike.
    return QStringLiteral("印刷システムが印刷を受け付けませんでした。（コード %1）").arg(code);
}

// ---- Files named in a message

QString SavedMessage(const QString &name)
{
    return intoFile(name, QStringLiteral("格納しました。"));
}

QString SaveFailedMessage(const QString &name, const QString &reason)
{
    return intoFile(name, QStringLiteral("格納できませんでした！！！"), reason);
}

QString OpenFailedMessage(const QString &name, const QString &reason)
{
    return fromFile(name, QStringLiteral("開けませんでした！！！"), reason);
}

QString ManualNotOpenedMessage(const QString &path)
{
    return QStringLiteral("ファイル ") + path + QStringLiteral(" を開けません");
}

// ---- Settings

QString NoSettingsFolderReason()
{
    return QStringLiteral("設定ファイルを置くフォルダがありません"
                          "（ホームディレクトリが分かりません）。");
}

QString KeptUnreadableText()
{
    return FailureReason(FailureCause::KeptUnreadable);
}

QString SettingsTooLargeText()
{
    // The 4 MiB is spelled out, not computed from SettingsFileCap (core/fileaccess.h), so a new
    // cap needs a new text here.
    return QStringLiteral("設定ファイルが読み込める大きさ（4 MiB）を超えてしまいます。");
}

QString SettingsUnreadableMessage(const SharedState &state)
{
    // The reason comes from state, so settingsUnreadable should be set before the call; when it is
    // not, the middle line is empty.
    return QStringLiteral("設定ファイル ") + QDir::toNativeSeparators(state.SettingsPath)
        + QStringLiteral(" を読み込めませんでした。\n")
        + (state.settingsUnreadable ? state.settingsUnreadable->reason : QString())
        + QStringLiteral("\nこのファイルを直すか移すまで、設定は保存しません。");
}

QString PersonListFullMessage()
{
    return QStringLiteral("これ以上は登録できません。\n") + SettingsTooLargeText();
}

QString ValueTooLongMessage(const QString &field)
{
    // arg() applies to the literal before + joins it to field, so a percent sign in field is not
    // touched.
    return field
        + QStringLiteral("が長すぎます。\n%1 文字以内で入力してください。").arg(SettingsValueMax);
}

QString SettingsNotWrittenMessage(const SharedState &state, const Failure &failure)
{
    return QStringLiteral("設定ファイル ") + QDir::toNativeSeparators(state.SettingsPath)
        + QStringLiteral(" に書き込めませんでした。\n") + failure.reason;
}

// ---- The rewrite in place

QString NoJournalFolderReason()
{
    return QStringLiteral("書き換え途中の控えを置くフォルダがありません"
                          "（ホームディレクトリが分かりません）。");
}

QString JournalNotWrittenReason(const QString &dir, const Failure &failure)
{
    return QStringLiteral("書き換え途中の控えを ") + QDir::toNativeSeparators(dir)
        + QStringLiteral(" に書き込めませんでした。\n") + failure.reason;
}

QString RewriteLeftForNextStartReason(const Failure &failure)
{
    // The promise goes below the failure's own reason, so this fits only a rewrite whose journal
    // is kept for the next start.
    return failure.reason + QStringLiteral("\n書き換えは次に起動したときに終えます。");
}

QString UnfinishedRewriteMessage(const UnfinishedRewrite &rewrite)
{
    return QStringLiteral("ファイル ") + QDir::toNativeSeparators(rewrite.path)
        + QStringLiteral(" の前回の書き換えを終えられませんでした。\n") + rewrite.failure.reason
        + QStringLiteral("\n書き換える内容は ") + QDir::toNativeSeparators(rewrite.journal)
        + QStringLiteral(" に残してあります。");
}

// ---- Dates and tables

QString UnreadableDateText(const QString &label, const QString &text, const QString &kind)
{
    // label brings its own の where the grammar wants one; nothing is added before the quote. The
    // brackets show where the text begins and ends, even when it is blank.
    return label + u'「' + text + QStringLiteral("」は") + kind
        + QStringLiteral("として読めません。");
}

// A negative badDateRow stands for the birth date. Otherwise the number shown is one less than the
// row: badDateRow 3 is told as データ No.2 の日付.
QString UnreadableDateMessage(const PointTablesResult &result)
{
    // A record is named by its running number, as the data window shows it.
    const QString what = result.badDateRow < 0
        ? QStringLiteral("生年月日の")
        : QStringLiteral("データ No.%1 の日付").arg(result.badDateRow - 1);
    return UnreadableDateText(what, result.badDateText)
        + QStringLiteral("\n相関図は表示できません。");
}

QString CorrelationLimitMessage()
{
    // The limits 10 and 350 are typed in full-width digits inside the text, so a change of the
    // table's limits has to be made here by hand.
    return QStringLiteral("データの項目数は１０個以下") + u'\n'
        + QStringLiteral("データ数は３５０個以下") + u'\n' + QStringLiteral("としてください。");
}

QString PasteTooLargeMessage(int blockRows, int blockCols, BlockRoom room)
{
    // Each arg() fills the lowest place number left, so rows must come before columns in both
    // halves. A 5 by 12 block with room for 3 by 10 reads 5 行 12 列, then 3 行 10 列.
    return QStringLiteral("貼り付ける表（%1 行 %2 列）が大きすぎます。")
               .arg(blockRows)
               .arg(blockCols)
        + u'\n'
        + QStringLiteral("このセルからは %1 行 %2 列まで貼り付けられます。")
              .arg(room.rows)
              .arg(room.cols);
}

QString PasteCellTooLongMessage()
{
    // Uses the same constant as overlongCell(), so a refused paste and an OverlongCell failure
    // name one limit.
    return QStringLiteral("%1 文字を超える長さのセルは貼り付けられません。")
        .arg(CorrelationTable::MaxCellLength);
}

// ---- The main menu, the person list and the chart requests

QString NoNameOrBirthDateMessage()
{
    return QStringLiteral("氏名と生年月日を入力してください。\n\n☆［環境］で入力します");
}

QString OwnEntryKeptMessage()
{
    return QStringLiteral("登録ユーザは削除できません");
}

QString ChartOfUnsavedDataQuestion()
{
    // Wrapped by hand, with even 登録 split over two lines, so a changed word means moving the
    // breaks after it. The empty QString() makes the blank line below the question.
    return QStringList { QStringLiteral("このまま、グラフを表示しますか？"), QString(),
        QStringLiteral("データを「登録」していないときは、グラフ"),
        QStringLiteral("を表示する前に「登録」してください。「登"),
        QStringLiteral("録」しないと、せっかく作成したデータが消"),
        QStringLiteral("えてしまいます。") }
        .join(u'\n');
}

QString NoBirthDateText()
{
    return QStringLiteral("生年月日が入力されていません。");
}

QString NoBiorhythmMessage(const QStringList &problems)
{
    // The problems keep their order and come first; an empty list leaves the closing sentence
    // alone.
    return (problems + QStringList { QStringLiteral("バイオリズムは表示できません。") })
        .join(u'\n');
}

QString NoNeighbourDayText(const QString &text, bool before)
{
    // With before false, 2099/12/31 gives 日付「2099/12/31」の次の日は表示できません。
    return u"日付「" + text + u"」の" + (before ? u'前' : u'次')
        + QStringLiteral("の日は表示できません。");
}

// ---- Chart output

QString ChartSavedMessage(const QString &shown, const QString &title)
{
    return intoFile(shown, title + Output);
}

QString ChartNotSavedMessage(const QString &shown, const QString &title, const Failure &failure)
{
    return intoFile(shown, title + NotOutput, failure.reason);
}

QString ChartPrintedMessage(const QString &title)
{
    return QStringLiteral("プリンタに\n") + title + Output;
}

QString NoPrinterMessage(const QString &title, const Failure &failure)
{
    const QString notPrinted = title + QStringLiteral("のグラフを印刷できませんでした。");
    // "No default printer" only where the print system said so; otherwise
    // the reason it gave.
    if (failure.cause == FailureCause::NoDefaultPrinter)
        return failure.reason + u'\n' + notPrinted;
    return notPrinted + u'\n' + failure.reason;
}

QString ChartNotPrintedMessage(const QString &printer, const QString &title, const QString &reason)
{
    // reason is joined without withReason(), so it should hold text: an empty one would leave a
    // line end after the sentence.
    return QStringLiteral("プリンタ ") + printer + QStringLiteral(" に\n") + title + NotOutput
        + u'\n' + reason;
}

QString ScratchFolderReason(const Failure &failure)
{
    return QStringLiteral("一時フォルダを作れませんでした。\n") + failure.reason;
}

QString JobStoppedReason(const QString &why)
{
    const QString what = QStringLiteral("印刷システムが印刷を止めました。");
    // A why that already holds the sentence comes back unchanged, so nothing is said twice; an
    // empty one gives the sentence alone. Otherwise why follows directly on the same line.
    return why.contains(what) ? why : what + why;
}

QString JobAbortedReason(const QString &why)
{
    const QString what = QStringLiteral("印刷システムが印刷を中止しました。");
    // Looks for the abort sentence only: a why that speaks of a stop still gets this one in front.
    return why.contains(what) ? why : what + why;
}

} // namespace rytmo
