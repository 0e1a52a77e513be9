#pragma once

// The print system as the chart output sees it: which printer is the
// default, and whether it took a job. Behind this small interface so that
// widget tests can answer for it; the program uses CupsPrintSystem.

#include <QString>

namespace rytmo {

struct PrintQueue
{
    QString name; // empty: no default printer
    QString error; // why there is none, when the print system said more than "none"
};

struct PrintJob
{
    int id = 0; // the print system's job number; 0: no job was made
    QString error; // the reason, when id is 0
};

class PrintSystem
{
public:
    virtual ~PrintSystem() = default;

    virtual PrintQueue defaultPrinter() = 0;
    // Hands the PDF file at path to printer as one job named title. Success
    // is only what the print system confirmed with a job number.
    virtual PrintJob printPdf(
        const QString &printer, const QString &path, const QString &title, bool monochrome)
        = 0;
};

} // namespace rytmo
