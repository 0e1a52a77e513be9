#pragma once

// The print system as the chart output sees it: which printer is the
// default and on what paper it prints, whether it took a job, and what
// became of that job. Behind this small interface so that widget tests can
// answer for it; the program uses CupsPrintSystem.
//
// Every call may wait on a print server, so the chart output makes each one
// on a thread of its own and keeps the window alive meanwhile: calls may
// come from any thread and may overlap (a job is watched while the next one
// is handed over). Each call ends within a few seconds, also when the
// server never answers. A call that fails says why in a Failure (a cause
// of the print system's, reasons in the user's words); no default printer is
// one, NoDefaultPrinter.

#include "core/failure.h"

#include <QPageLayout>
#include <QString>

namespace rytmo {

struct PrintQueue
{
    QString name;
    QPageLayout page; // the printer's default paper and margins; invalid when unknown
};

// What a job is doing. Stopped and Aborted are the print system's own
// failures; Pending and Held wait (a stopped or disabled queue, a hold).
enum class JobState { Unknown, Pending, Held, Processing, Stopped, Canceled, Aborted, Completed };

struct JobStatus
{
    JobState state = JobState::Unknown; // Unknown: the print system did not say
    QString reason; // why, in the user's words, when it said; may be empty
};

class PrintSystem
{
public:
    virtual ~PrintSystem() = default;

    virtual Result<PrintQueue> defaultPrinter() = 0;
    // Hands the PDF file at path to printer as one job named title and
    // returns the print system's job number. Success is only what the print
    // system confirmed with a job number.
    virtual Result<int> printPdf(
        const QString &printer, const QString &path, const QString &title, bool monochrome)
        = 0;
    // The state of job id on printer, as the print system tells it now.
    virtual JobStatus jobStatus(const QString &printer, int id) = 0;
};

} // namespace rytmo
