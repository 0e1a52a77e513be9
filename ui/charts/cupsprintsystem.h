#pragma once

// The default printer and print jobs through libcups, on the server that
// CUPS' own rules pick (CUPS_SERVER, client.conf, the local daemon).
//
// libcups and what it brings (Kerberos, GnuTLS, Avahi ...) are loaded the
// first time something is printed, not at start: most starts never print.
// A library that cannot be loaded, or lacks a function, fails each call
// with a reason in the user's words. Each call has its own connection,
// which gives up after a few seconds without an answer.

#include "ui/charts/printsystem.h"

#include <QStringList>

namespace rytmo {

class CupsPrintSystem : public PrintSystem
{
public:
    // library and version name the shared library as QLibrary takes them;
    // the program uses libcups.so.2, tests name one that does not exist.
    explicit CupsPrintSystem(const QString &library = QStringLiteral("cups"), int version = 2);

    Result<PrintQueue> defaultPrinter() override;
    Result<int> printPdf(const QString &printer, const QString &path, const QString &title,
        bool monochrome) override;
    JobStatus jobStatus(const QString &printer, int id) override;

private:
    QString m_library;
    int m_version;
};

// CUPS' job and printer state reasons (IPP keywords) in the user's words:
// the words we have, in order, each once; keywords that only tell of
// progress are left out. Where we have no word for any of them, CUPS'
// keywords in brackets.
QString jobReasonText(const QStringList &keywords);

// A paper from its PWG self-describing name ("iso_a4_210x297mm",
// "na_letter_8.5x11in"); invalid when the name gives no size.
QPageSize pageSizeFromMediaName(const QString &name);

} // namespace rytmo
