#include "ui/charts/cupsprintsystem.h"

#include <QFile>

#include <cups/cups.h>

namespace rytmo {

namespace {

// CUPS' answer in the user's words. CUPS' own text is in the language of
// the daemon or of the C library, mostly English, so only a reason without
// a word of ours keeps CUPS' status number.
QString lastCupsError()
{
    const ipp_status_t status = cupsLastError();
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("プリンタが印刷を受け付けていません。");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("印刷システムに接続できません。");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("プリンタが見つかりません。");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        return QStringLiteral("印刷が許可されていません。");
    default:
        return QStringLiteral("印刷システムが印刷を受け付けませんでした。（コード %1）")
            .arg(int(status));
    }
}

} // namespace

PrintQueue CupsPrintSystem::defaultPrinter()
{
    PrintQueue queue;
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) {
        // CUPS answers "no default destination" also when nobody answers at
        // all; a connection of our own tells the two apart.
        http_t *http = httpConnect2(
            cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
        if (http)
            httpClose(http);
        else
            queue.error = lastCupsError();
        return queue;
    }
    queue.name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return queue;
}

PrintJob CupsPrintSystem::printPdf(
    const QString &printer, const QString &path, const QString &title, bool monochrome)
{
    PrintJob job;
    const QByteArray name = printer.toUtf8();
    const QByteArray file = QFile::encodeName(path);
    const QByteArray jobTitle = title.toUtf8();

    int optionCount = 0;
    cups_option_t *options = nullptr;
    optionCount = cupsAddOption(
        "print-color-mode", monochrome ? "monochrome" : "color", optionCount, &options);
    job.id = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), file.constData(),
        jobTitle.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job.id <= 0) {
        job.id = 0;
        job.error = lastCupsError();
    }
    return job;
}

} // namespace rytmo
