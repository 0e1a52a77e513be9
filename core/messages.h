#pragma once

// Every text the program shows in a message, in one place: the reason line
// of each failure cause and the messages built on them, for the files, the
// settings, the rewrite in place, dates and tables, the chart requests and
// chart output. The windows choose which message to show and under what
// title, and name their own fields where a message names one; the words are
// here, so that one kind of message reads the same wherever it is shown.
// Only the print system's words for CUPS' state reasons stay beside the
// keywords they stand for (ui/charts/cupsprintsystem.cpp).

#include "core/failure.h"

#include <QString>
#include <QStringList>

namespace rytmo {

class SharedState;
struct BlockRoom;
struct PointTablesResult;
struct UnfinishedRewrite;

// ---- Reason lines

// The reason line of a cause, always in Japanese: a sentence of its own
// for each. For OtherSystemError and PrintRefused, which name a number,
// the sentence without it.
QString FailureReason(FailureCause cause);
// An errno without words of ours: said in our words with the system's
// number, which a helper can look up.
QString SystemErrorReason(int error);
// A refusal of the print system that we have no words for, with its code.
QString PrintRefusedReason(int code);

// ---- Files named in a message

// The correlation data window's; name is the file name as the user chose it.
// After a save: "ファイル " + name + " に\n格納しました。" (information) or
// "... に\n格納できませんでした！！！" (a failure). After a failed open:
// "ファイル " + name + " を\n開けませんでした！！！". The Qesti.Dat of a score
// import that could not be read is told with the open failure too.
QString SavedMessage(const QString &name);
QString SaveFailedMessage(const QString &name, const QString &reason = {});
QString OpenFailedMessage(const QString &name, const QString &reason = {});

// The manual viewer's, without a reason line: "ファイル " + path + " を開けません".
QString ManualNotOpenedMessage(const QString &path);

// ---- Settings

// The reason lines of a refused save: no folder for the file (no home);
// the file there cannot be read; the new one would be over the cap.
QString NoSettingsFolderReason();
QString KeptUnreadableText();
QString SettingsTooLargeText();

// The start-up message about a settings file that is there but cannot be
// read: the file, the reason, and that nothing is saved meanwhile.
QString SettingsUnreadableMessage(const SharedState &state);

// 追加 of a person the file would no longer hold.
QString PersonListFullMessage();

// OK with a value over SettingsValueMax in the field named field.
QString ValueTooLongMessage(const QString &field);

// The message of an OK whose WriteSettings failed: the file (as the system
// writes paths) and the reason, the same in every window that saves.
QString SettingsNotWrittenMessage(const SharedState &state, const Failure &failure);

// ---- The rewrite in place

// Reason lines of a rewrite that failed: no state folder for its journal;
// the journal not written into dir; the file's rewrite cut off, which the
// next start finishes.
QString NoJournalFolderReason();
QString JournalNotWrittenReason(const QString &dir, const Failure &failure);
QString RewriteLeftForNextStartReason(const Failure &failure);

// The start-up message about a rewrite that could not be finished.
QString UnfinishedRewriteMessage(const UnfinishedRewrite &rewrite);

// ---- Dates and tables

// The one refusal of a text that is not a date: label names the field with
// its particle, kind what the text should be ("年月" for a month).
// UnreadableDateText("生年月日の", "xx") is "生年月日の「xx」は日付として読めません。";
// a record is "データ No.2 の日付" (no particle before the quote).
QString UnreadableDateText(
    const QString &label, const QString &text, const QString &kind = QStringLiteral("日付"));

// The refusal of a BadDate result of BuildPointTables, naming the field and its text:
// "データ No.2 の日付「95/13/01」は日付として読めません。\n相関図は表示できません。"
// for a record (its running number), "生年月日の「xx」は…" for the birth date.
QString UnreadableDateMessage(const PointTablesResult &result);

// Shown when a load would exceed the correlation table's limits:
// "データの項目数は１０個以下\nデータ数は３５０個以下\nとしてください。"
QString CorrelationLimitMessage();

// A block of cells pasted into the correlation table that does not fit from
// the current cell: "貼り付ける表（R 行 C 列）が大きすぎます。" and, on a line
// of its own, "このセルからは N 行 M 列まで貼り付けられます。".
QString PasteTooLargeMessage(int blockRows, int blockCols, BlockRoom room);
// One with a cell the cell editor cannot hold:
// "32767 文字を超える長さのセルは貼り付けられません。"
QString PasteCellTooLongMessage();

// ---- The main menu, the person list and the chart requests

// A chart asked for before the user's name and birth date are set:
// "氏名と生年月日を入力してください。\n\n☆［環境］で入力します".
QString NoNameOrBirthDateMessage();
// 削除 of the list's first line, the user's own: "登録ユーザは削除できません".
QString OwnEntryKeptMessage();
// OK of the correlation data window, a question: show the chart now, the data
// not "登録"ed is lost.
QString ChartOfUnsavedDataQuestion();
// A biorhythm request without a birth date: "生年月日が入力されていません。".
QString NoBirthDateText();
// The biorhythm chart refused: the problems, each on a line of its own,
// then "バイオリズムは表示できません。".
QString NoBiorhythmMessage(const QStringList &problems);
// 前 or 次 of the two-person chart at an end of the calendar:
// "日付「" + text + "」の前の日は表示できません。" ("次" after the last day).
QString NoNeighbourDayText(const QString &text, bool before);

// ---- Chart output; title names the chart ("バイオリズム", "相関図", ...)

// The bitmap saved, or not, in the file shown (as the system writes paths).
QString ChartSavedMessage(const QString &shown, const QString &title);
QString ChartNotSavedMessage(const QString &shown, const QString &title, const Failure &failure);
// The job the print system took.
QString ChartPrintedMessage(const QString &title);
// No printer to print on: the print system's failure, or no answer at all.
QString NoPrinterMessage(const QString &title, const Failure &failure);
// The chart not printed on printer, with the reason.
QString ChartNotPrintedMessage(const QString &printer, const QString &title, const QString &reason);
// The reason line of a scratch folder for the page that could not be made.
QString ScratchFolderReason(const Failure &failure);
// A job the print system stopped or aborted after taking it; why is what it
// told, which may already say the same.
QString JobStoppedReason(const QString &why);
QString JobAbortedReason(const QString &why);

} // namespace rytmo
