#include "ui/charts/cupsprintsystem.h"

#include "core/messages.h"

#include <QFile>
#include <QLibrary>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>

#include <cups/cups.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace rytmo {

namespace {

// Only the declarations of <cups/cups.h> are used at build time; the
// functions come from the library loaded at the first print.
#define RYTMO_CUPS_FUNCTIONS(F)                                                                    \
    F(httpConnect2)                                                                                \
    F(httpSetTimeout)                                                                              \
    F(httpClose)                                                                                   \
    F(cupsServer)                                                                                  \
    F(ippPort)                                                                                     \
    F(cupsEncryption)                                                                              \
    F(cupsUser)                                                                                    \
    F(cupsLastError)                                                                               \
    F(cupsGetNamedDest)                                                                            \
    F(cupsFreeDests)                                                                               \
    F(cupsPrintFile2)                                                                              \
    F(cupsDoRequest)                                                                               \
    F(ippNewRequest)                                                                               \
    F(ippAddString)                                                                                \
    F(ippAddStrings)                                                                               \
    F(ippFindAttribute)                                                                            \
    F(ippGetCount)                                                                                 \
    F(ippGetInteger)                                                                               \
    F(ippGetString)                                                                                \
    F(ippGetCollection)                                                                            \
    F(ippDelete)

struct Cups
{
#define RYTMO_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    RYTMO_CUPS_FUNCTIONS(RYTMO_CUPS_POINTER)
#undef RYTMO_CUPS_POINTER
};

// How long a connection may take, and how long CUPS may leave a request
// without an answer, before the call gives up.
constexpr int ConnectMs = 3000;
constexpr double AnswerSeconds = 3.0;

// The library, loaded once per name for the whole run and never unloaded:
// libcups keeps state of its own (per thread) that must outlive every call.
// (A QLibrary object going leaves its library loaded.) A library that failed
// to load is tried again at the next call.
Result<const Cups *> loadCups(const QString &library, int version)
{
    static std::mutex guard;
    // Never freed: its functions are called until the program ends.
    static auto *loaded = new std::map<QString, Cups>;
    const std::lock_guard<std::mutex> lock(guard);
    const QString key = library + u'/' + QString::number(version);
    if (const auto found = loaded->find(key); found != loaded->end())
        return &found->second;

    QLibrary file(library, version);
    if (!file.load())
        return Failure(FailureCause::PrintLibraryMissing);
    Cups cups;
    bool complete = true;
#define RYTMO_CUPS_RESOLVE(name)                                                                   \
    cups.name = reinterpret_cast<decltype(&::name)>(file.resolve(#name));                          \
    complete = complete && cups.name;
    RYTMO_CUPS_FUNCTIONS(RYTMO_CUPS_RESOLVE)
#undef RYTMO_CUPS_RESOLVE
    if (!complete)
        return Failure(FailureCause::PrintLibraryUnusable);
    return &loaded->emplace(key, cups).first->second;
}

// One connection to the server CUPS' rules pick, for one call. A wait of
// more than AnswerSeconds for the server ends the request that waits.
class Connection
{
public:
    explicit Connection(const Cups &cups)
        : m_cups(cups)
    {
        m_http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
            cups.cupsEncryption(), 1, ConnectMs, nullptr);
        if (m_http)
            cups.httpSetTimeout(m_http, AnswerSeconds, &Connection::giveUp, this);
    }
    ~Connection()
    {
        if (m_http)
            m_cups.httpClose(m_http);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *http() const { return m_http; }
    bool timedOut() const { return m_timedOut; }

    // Why CUPS refused the last request. CUPS' own text is in the language
    // of the daemon or of the C library, mostly English, so it is not
    // shown; only a refusal without a cause of ours keeps CUPS' status number.
    Failure failure() const
    {
        if (m_timedOut)
            return Failure(FailureCause::PrintSystemSilent);
        const ipp_status_t status = m_cups.cupsLastError();
        switch (status) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return Failure(FailureCause::PrinterNotAccepting);
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
            return Failure(FailureCause::PrintSystemUnreachable);
        case IPP_STATUS_ERROR_NOT_FOUND:
            return Failure(FailureCause::PrinterNotFound);
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
            return Failure(FailureCause::PrintNotAllowed);
        default:
            return Failure(FailureCause::PrintRefused, PrintRefusedReason(int(status)));
        }
    }

    // Sends request (taken over) and returns the answer when CUPS said
    // yes; null otherwise.
    ipp_t *ask(ipp_t *request) const
    {
        ipp_t *answer = m_cups.cupsDoRequest(m_http, request, "/");
        if (answer && m_cups.cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
            m_cups.ippDelete(answer);
            return nullptr;
        }
        return answer;
    }

private:
    static int giveUp(http_t *, void *self)
    {
        static_cast<Connection *>(self)->m_timedOut = true;
        return 0;
    }

    const Cups &m_cups;
    http_t *m_http = nullptr;
    bool m_timedOut = false;
};

QByteArray printerUri(const QString &printer)
{
    // The daemon reads the resource only; the host is a placeholder.
    return "ipp://localhost/printers/" + printer.toUtf8().toPercentEncoding();
}

void addRequested(const Cups &cups, ipp_t *request, std::initializer_list<const char *> names)
{
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        int(names.size()), nullptr, names.begin());
}

QStringList keywords(const Cups &cups, ipp_t *answer, const char *name)
{
    QStringList found;
    ipp_attribute_t *attribute = cups.ippFindAttribute(answer, name, IPP_TAG_KEYWORD);
    for (int i = 0; attribute && i < cups.ippGetCount(attribute); ++i)
        found.append(QString::fromUtf8(cups.ippGetString(attribute, i, nullptr)));
    return found;
}

int integer(const Cups &cups, ipp_t *collection, const char *name)
{
    ipp_attribute_t *attribute = cups.ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return attribute ? cups.ippGetInteger(attribute, 0) : 0;
}

// The printer's default paper: media-col-default (size and margins in
// hundredths of a millimetre), else the size in the name of media-default.
QPageLayout defaultPage(const Cups &cups, ipp_t *answer)
{
    QPageSize size;
    QMarginsF margins;
    if (ipp_attribute_t *media
        = cups.ippFindAttribute(answer, "media-col-default", IPP_TAG_BEGIN_COLLECTION)) {
        ipp_t *col = cups.ippGetCollection(media, 0);
        ipp_attribute_t *sizeAttribute
            = cups.ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION);
        ipp_t *dimensions = sizeAttribute ? cups.ippGetCollection(sizeAttribute, 0) : nullptr;
        const int width = dimensions ? integer(cups, dimensions, "x-dimension") : 0;
        const int length = dimensions ? integer(cups, dimensions, "y-dimension") : 0;
        if (width > 0 && length > 0) {
            size = QPageSize(QSizeF(width / 100.0, length / 100.0), QPageSize::Millimeter,
                QString(), QPageSize::FuzzyMatch);
            margins = QMarginsF(integer(cups, col, "media-left-margin"),
                          integer(cups, col, "media-top-margin"),
                          integer(cups, col, "media-right-margin"),
                          integer(cups, col, "media-bottom-margin"))
                / 100.0;
        }
    }
    if (!size.isValid()) {
        ipp_attribute_t *name = cups.ippFindAttribute(answer, "media-default", IPP_TAG_ZERO);
        if (name)
            size = pageSizeFromMediaName(QString::fromUtf8(cups.ippGetString(name, 0, nullptr)));
    }
    if (!size.isValid())
        return {};
    const QRectF paper = size.rect(QPageSize::Millimeter);
    if (margins.left() + margins.right() >= paper.width()
        || margins.top() + margins.bottom() >= paper.height())
        margins = {};
    return QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

struct Word
{
    const char *keyword;
    const char *text;
};

// CUPS' state reasons we have words for. Printer reasons arrive with a
// severity suffix, which is taken off first.
const Word Words[] = {
    { "printer-stopped", "プリンタが停止しています。" },
    { "paused", "プリンタが停止しています。" },
    { "printer-stopped-partly", "プリンタが一部停止しています。" },
    { "aborted-by-system", "印刷システムが印刷を中止しました。" },
    { "job-canceled-by-user", "利用者が印刷を取り消しました。" },
    { "job-canceled-by-operator", "管理者が印刷を取り消しました。" },
    { "job-canceled-at-device", "プリンタが印刷を取り消しました。" },
    { "document-format-error", "文書の形式に誤りがあります。" },
    { "document-unprintable-error", "文書を印刷できません。" },
    { "unsupported-document-format", "プリンタがこの文書の形式を扱えません。" },
    { "document-format-not-supported", "プリンタがこの文書の形式を扱えません。" },
    { "document-access-error", "文書を読めませんでした。" },
    { "unsupported-compression", "文書の圧縮を扱えません。" },
    { "compression-error", "文書の圧縮に誤りがあります。" },
    { "submission-interrupted", "文書の送信が途切れました。" },
    { "job-data-insufficient", "文書のデータが足りません。" },
    { "resources-are-not-ready", "プリンタの準備ができていません。" },
    { "service-off-line", "プリンタがオフラインです。" },
    { "offline", "プリンタがオフラインです。" },
    { "shutdown", "プリンタの電源が切れています。" },
    { "timed-out", "プリンタが応答しません。" },
    { "media-jam", "用紙が詰まっています。" },
    { "media-empty", "用紙がありません。" },
    { "media-needed", "用紙がありません。" },
    { "input-tray-missing", "給紙トレイがありません。" },
    { "output-area-full", "排紙トレイがいっぱいです。" },
    { "output-tray-missing", "排紙トレイがありません。" },
    { "toner-empty", "トナーがありません。" },
    { "marker-supply-empty", "インクまたはトナーがありません。" },
    { "door-open", "プリンタのカバーが開いています。" },
    { "cover-open", "プリンタのカバーが開いています。" },
    { "interlock-open", "プリンタのカバーが開いています。" },
    { "spool-area-full", "印刷システムの一時領域がいっぱいです。" },
    { "cups-missing-filter", "印刷に必要なフィルタがありません。" },
    { "cups-insecure-filter", "印刷に必要なフィルタが使えません。" },
};

// Reasons that tell of progress or of nothing at all, not of a fault.
bool tellsNothing(const QString &keyword)
{
    static const QStringList progress { QStringLiteral("none"), QStringLiteral("other"),
        QStringLiteral("job-incoming"), QStringLiteral("job-outgoing"),
        QStringLiteral("job-interpreting"), QStringLiteral("job-transforming"),
        QStringLiteral("job-queued"), QStringLiteral("job-queued-for-marker"),
        QStringLiteral("job-printing"), QStringLiteral("queued-in-device"),
        QStringLiteral("processing-to-stop-point"), QStringLiteral("job-restartable"),
        QStringLiteral("job-hold-until-specified"), QStringLiteral("connecting-to-device"),
        QStringLiteral("job-completed-successfully"), QStringLiteral("job-completed-with-warnings"),
        QStringLiteral("job-completed-with-errors") };
    return progress.contains(keyword);
}

} // namespace

CupsPrintSystem::CupsPrintSystem(const QString &library, int version)
    : m_library(library)
    , m_version(version)
{
}

Result<PrintQueue> CupsPrintSystem::defaultPrinter()
{
    const Result<const Cups *> loaded = loadCups(m_library, m_version);
    if (!loaded)
        return loaded.failure();
    const Cups *cups = *loaded;
    const Connection connection(*cups);
    if (!connection.http())
        return Failure(FailureCause::PrintSystemUnreachable);
    cups_dest_t *dest = cups->cupsGetNamedDest(connection.http(), nullptr, nullptr);
    if (!dest) {
        // "No default destination" is CUPS' answer, not a fault; so is a
        // server that knows no printers.
        const ipp_status_t status = cups->cupsLastError();
        const bool fault
            = status > IPP_STATUS_OK_CONFLICTING && status != IPP_STATUS_ERROR_NOT_FOUND;
        if (connection.timedOut() || fault)
            return connection.failure();
        return Failure(FailureCause::NoDefaultPrinter);
    }
    PrintQueue queue;
    const QString name = QString::fromUtf8(dest->name);
    cups->cupsFreeDests(1, dest);

    ipp_t *request = cups->ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
        printerUri(name).constData());
    addRequested(*cups, request, { "media-col-default", "media-default" });
    if (ipp_t *answer = connection.ask(request)) {
        queue.page = defaultPage(*cups, answer);
        cups->ippDelete(answer);
    } else if (connection.timedOut()) {
        return Failure(FailureCause::PrintSystemSilent);
    }
    queue.name = name;
    return queue;
}

Result<int> CupsPrintSystem::printPdf(
    const QString &printer, const QString &path, const QString &title, bool monochrome)
{
    const Result<const Cups *> loaded = loadCups(m_library, m_version);
    if (!loaded)
        return loaded.failure();
    const Cups *cups = *loaded;
    const Connection connection(*cups);
    if (!connection.http())
        return Failure(FailureCause::PrintSystemUnreachable);
    const QByteArray name = printer.toUtf8();
    const QByteArray file = QFile::encodeName(path);
    const QByteArray jobTitle = title.toUtf8();
    QByteArray optionName("print-color-mode");
    QByteArray optionValue(monochrome ? "monochrome" : "color");
    cups_option_t colour { optionName.data(), optionValue.data() };
    const int id = cups->cupsPrintFile2(
        connection.http(), name.constData(), file.constData(), jobTitle.constData(), 1, &colour);
    if (id <= 0)
        return connection.failure();
    return id;
}

JobStatus CupsPrintSystem::jobStatus(const QString &, int id)
{
    JobStatus status;
    const Result<const Cups *> loaded = loadCups(m_library, m_version);
    if (!loaded)
        return status;
    const Cups *cups = *loaded;
    const Connection connection(*cups);
    if (!connection.http())
        return status;
    ipp_t *request = cups->ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    cups->ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
        cups->cupsUser());
    addRequested(*cups, request, { "job-state", "job-state-reasons", "job-printer-state-reasons" });
    ipp_t *answer = connection.ask(request);
    if (!answer)
        return status;
    const QStringList jobReasons = keywords(*cups, answer, "job-state-reasons");
    // IPP's job states in their order, pending (3) to completed (9).
    static const JobState states[] = { JobState::Pending, JobState::Held, JobState::Processing,
        JobState::Stopped, JobState::Canceled, JobState::Aborted, JobState::Completed };
    ipp_attribute_t *state = cups->ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
    const int ippState = state ? cups->ippGetInteger(state, 0) : 0;
    if (ippState >= IPP_JSTATE_PENDING && ippState <= IPP_JSTATE_COMPLETED)
        status.state = states[ippState - IPP_JSTATE_PENDING];
    // CUPS puts a job back in the queue when it stops the printer over it
    // (a backend that failed); a queue that was disabled before leaves its
    // jobs pending without this reason.
    if (status.state == JobState::Pending && jobReasons.contains(u"printer-stopped"))
        status.state = JobState::Stopped;
    status.reason
        = jobReasonText(jobReasons + keywords(*cups, answer, "job-printer-state-reasons"));
    cups->ippDelete(answer);
    return status;
}

QString jobReasonText(const QStringList &keywords)
{
    static const QRegularExpression severity(QStringLiteral("-(error|warning|report)$"));
    auto wordFor = [](const QString &keyword) -> const Word * {
        const auto word = std::find_if(std::begin(Words), std::end(Words),
            [&](const Word &w) { return keyword == QLatin1String(w.keyword); });
        return word == std::end(Words) ? nullptr : word;
    };
    QStringList texts;
    QStringList unknown;
    for (const QString &keyword : keywords) {
        // A job reason may end in "-error" itself (document-format-error);
        // a printer reason carries a severity, and one that is only a
        // warning or a report tells of a printer that still prints.
        const Word *word = wordFor(keyword);
        const QRegularExpressionMatch suffix = severity.match(keyword);
        if (!word && suffix.hasMatch()) {
            if (suffix.captured(1) != u"error")
                continue;
            word = wordFor(keyword.left(suffix.capturedStart()));
        }
        if (tellsNothing(keyword))
            continue;
        if (!word) {
            if (!unknown.contains(keyword))
                unknown.append(keyword);
            continue;
        }
        const QString text = QString::fromUtf8(word->text);
        if (!texts.contains(text))
            texts.append(text);
    }
    if (!texts.isEmpty())
        return texts.join(QString());
    if (!unknown.isEmpty())
        return u'（' + unknown.join(QStringLiteral(", ")) + u'）';
    return {};
}

QPageSize pageSizeFromMediaName(const QString &name)
{
    // class_name_WIDTHxLENGTHunit; a custom size may repeat itself as its name.
    static const QRegularExpression dimensions(
        QStringLiteral("_(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)(mm|in)$"));
    const QRegularExpressionMatch match = dimensions.match(name);
    if (!match.hasMatch())
        return {};
    const double width = match.captured(1).toDouble();
    const double length = match.captured(2).toDouble();
    if (width <= 0 || length <= 0)
        return {};
    const auto unit = match.captured(3) == u"mm" ? QPageSize::Millimeter : QPageSize::Inch;
    return QPageSize(QSizeF(width, length), unit, QString(), QPageSize::FuzzyMatch);
}

} // namespace rytmo
