#include "ui/charts/chartout.h"

#include "core/bmpname.h"
#include "core/fileaccess.h"
#include "core/messages.h"
#include "core/sharedstate.h"
#include "core/textfile.h"
#include "ui/charts/biopri.h"
#include "ui/charts/cupsprintsystem.h"
#include "ui/charts/printsystem.h"
#include "ui/data/getfile.h"
#include "ui/kit/messagebox.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <functional>
#include <mutex>
#include <optional>

namespace rytmo {

namespace {

void saveToFile(SharedState &state, QWidget *parent, ChartView *chart, const QString &title)
{
    const QImage image = chart->heldImage();
    const QString chosen
        = ChooseFile(state, parent, title + QStringLiteral("セーブ"), QStringLiteral("*.bmp"));
    if (chosen.isEmpty())
        return;

    const QString path = BitmapFileName(chosen);
    const QString shown = QDir::toNativeSeparators(path);
    const Result<void> saved = saveChartBitmap(image, path);
    if (!saved) {
        showMessage(parent, ChartNotSavedMessage(shown, title, saved.failure()), title,
            MessageIcon::Exclamation);
        return;
    }
    showMessage(parent, ChartSavedMessage(shown, title), title, MessageIcon::Information);
}

// How long the window waits for one answer of the print system. The calls
// end sooner by themselves (CupsPrintSystem gives up after a few seconds);
// this bounds one that does not.
constexpr int AnswerLimitMs = 10000;
// A job is watched this long from when it was handed over, asked every step.
constexpr int WatchMs = 60000;
constexpr int WatchStepMs = 1000;

// An answer handed from a worker thread to the window's.
template <typename Answer> class Handover
{
public:
    void put(Answer answer)
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        m_answer = std::move(answer);
    }
    std::optional<Answer> take()
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        return m_answer;
    }

private:
    std::mutex m_guard;
    std::optional<Answer> m_answer;
};

// Runs call on a thread of its own and returns its answer, while the
// windows go on painting; clicks and keys wait, as in every chain. Empty
// when no answer came within AnswerLimitMs: the thread is left to end by
// itself and its answer is dropped.
template <typename Answer> std::optional<Answer> answer(std::function<Answer()> call)
{
    auto handover = std::make_shared<Handover<Answer>>();
    QThread *worker
        = QThread::create([call = std::move(call), handover] { handover->put(call()); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QTimer::singleShot(AnswerLimitMs, &loop, &QEventLoop::quit);
    worker->start();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QGuiApplication::restoreOverrideCursor();
    return handover->take();
}

// The window at the top of widget's parents: the main menu in the program.
QObject *topOf(QWidget *widget)
{
    if (!widget)
        return QCoreApplication::instance();
    while (widget->parentWidget())
        widget = widget->parentWidget();
    return widget;
}

// Asks the print system about a job it took, every WatchStepMs for WatchMs,
// and tells the user when it stopped or aborted the job. Lives under the
// top window, so it ends with the program; it ends itself once the job is
// done or the minute is over.
class JobWatch : public QObject
{
public:
    JobWatch(std::shared_ptr<PrintSystem> printing, const QString &printer, int id,
        const QString &title, QObject *top)
        : QObject(top)
        , m_printing(std::move(printing))
        , m_printer(printer)
        , m_id(id)
        , m_title(title)
    {
        m_since.start();
        m_step.setInterval(WatchStepMs);
        connect(&m_step, &QTimer::timeout, this, &JobWatch::ask);
        m_step.start();
    }

private:
    void ask()
    {
        if (m_asking)
            return;
        if (m_since.elapsed() >= WatchMs) {
            m_step.stop();
            deleteLater();
            return;
        }
        m_asking = true;
        auto handover = std::make_shared<Handover<JobStatus>>();
        QThread *worker
            = QThread::create([printing = m_printing, printer = m_printer, id = m_id, handover] {
                  handover->put(printing->jobStatus(printer, id));
              });
        connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        connect(worker, &QThread::finished, this, [this, handover] {
            m_asking = false;
            told(handover->take().value_or(JobStatus {}));
        });
        worker->start();
    }

    void told(const JobStatus &status)
    {
        switch (status.state) {
        case JobState::Completed:
        case JobState::Canceled:
            m_step.stop();
            deleteLater();
            break;
        case JobState::Stopped:
            report(JobStoppedReason(status.reason));
            break;
        case JobState::Aborted:
            report(JobAbortedReason(status.reason));
            break;
        default:
            // Waiting, held, printing, or no answer this time: asked again.
            break;
        }
    }

    void report(const QString &reason)
    {
        m_step.stop();
        QWidget *over = QApplication::activeModalWidget();
        if (!over)
            over = qobject_cast<QWidget *>(parent());
        // Stopped and asking nothing: the message's own event loop brings no
        // second one. Deleted once it has closed.
        deleteLater();
        showMessage(over, ChartNotPrintedMessage(m_printer, m_title, reason), m_title,
            MessageIcon::Exclamation);
    }

    std::shared_ptr<PrintSystem> m_printing;
    QString m_printer;
    int m_id;
    QString m_title;
    QElapsedTimer m_since;
    QTimer m_step;
    bool m_asking = false;
};

void print(SharedState &state, QWidget *parent, ChartView *chart, const QString &title,
    const std::shared_ptr<PrintSystem> &printing)
{
    const std::optional<ChartStyle> asked = askPrintStyle(state.settings, parent);
    if (!asked)
        return;
    const ChartStyle style = *asked;

    const Result<PrintQueue> lookup = answer<Result<PrintQueue>>([printing] {
        return printing->defaultPrinter();
    }).value_or(Failure(FailureCause::PrintSystemSilent));
    if (!lookup) {
        showMessage(
            parent, NoPrinterMessage(title, lookup.failure()), title, MessageIcon::Exclamation);
        return;
    }
    const PrintQueue &queue = *lookup;
    auto failed = [&](const QString &reason) {
        showMessage(parent, ChartNotPrintedMessage(queue.name, title, reason), title,
            MessageIcon::Exclamation);
    };

    // Qt's own printing to CUPS drops CUPS' answer (and would load Qt's
    // print support and libcups at start); the page is drawn by Qt into a
    // PDF file on the printer's paper and handed over here, where the answer
    // is seen.
    const Result<QString> scratch = MakeScratchFolder();
    if (!scratch) {
        failed(ScratchFolderReason(scratch.failure()));
        return;
    }
    const auto removeScratch = qScopeGuard([&] { QDir(*scratch).removeRecursively(); });
    const QString pdf = *scratch + QStringLiteral("/chart.pdf");
    {
        QPdfWriter page(pdf);
        if (queue.page.isValid())
            page.setPageLayout(queue.page);
        page.setTitle(title);
        const Result<void> drawn = printChart(page, *chart, style);
        if (!drawn) {
            failed(drawn.reason());
            return;
        }
    }
    const bool monochrome = style == ChartStyle::Monochrome;
    const Result<int> job
        = answer<Result<int>>([printing, printer = queue.name, pdf, title, monochrome] {
              return printing->printPdf(printer, pdf, title, monochrome);
          }).value_or(Failure(FailureCause::PrintSystemSilent));
    if (!job) {
        failed(job.reason());
        return;
    }
    new JobWatch(printing, queue.name, *job, title, topOf(parent));
    showMessage(parent, ChartPrintedMessage(title), title, MessageIcon::Information);
}

} // namespace

void ChartOut(SharedState &state, QWidget *parent, const QString &destination, ChartView *chart,
    const QString &title)
{
    // One for the run: libcups, once loaded, stays.
    static const auto cups = std::make_shared<CupsPrintSystem>();
    ChartOut(state, parent, destination, chart, title, cups);
}

void ChartOut(SharedState &state, QWidget *parent, const QString &destination, ChartView *chart,
    const QString &title, std::shared_ptr<PrintSystem> printing)
{
    if (!chart)
        return;
    if (destination == u"File")
        saveToFile(state, parent, chart, title);
    else if (destination == u"Printer")
        print(state, parent, chart, title, printing);
}

Result<void> saveChartBitmap(const QImage &image, const QString &path)
{
    if (image.isNull())
        return Failure(FailureCause::NoChartImage);
    const QImage opaque = bitmapPixels(image);
    // Encoded in memory, then written by the atomic save that checks every
    // write: a buffered QSaveFile loses the error of its last flush and would
    // commit a cut-off bitmap on a disk that fills up at the very end.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(opaque))
        return Failure(FailureCause::ImageNotEncoded);
    return SaveBytes(path, bytes);
}

QImage bitmapPixels(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setDevicePixelRatio(image.devicePixelRatio());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(QPointF(0, 0), image);
    return opaque;
}

void copyChart(const ChartView &chart)
{
    const QImage image = bitmapPixels(chart.heldImage());
    if (image.isNull())
        return;
    auto *data = new QMimeData;
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
}

Result<void> printChart(QPdfWriter &page, const ChartView &chart, ChartStyle style)
{
    QPainter painter;
    if (!painter.begin(&page))
        return Failure(FailureCause::PrintNotStarted);
    // The view keeps its on-screen proportions and centres itself on the
    // page; the writer's size is the page within its margins.
    const QRectF area(0, 0, page.width(), page.height());
    chart.renderTo(painter, area, style);
    if (!painter.end())
        return Failure(FailureCause::PageNotMade);
    return {};
}

} // namespace rytmo
