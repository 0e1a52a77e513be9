#include "ui/charts/cupsprintsystem.h"

#include <QFile>

#include <cups/cups.h>

namespace rytmo {

namespace {

// CUPS' answer in the user's words, with CUPS' own text after it.
QString lastCupsError()
{
    QString reason;
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        reason = QStringLiteral("プリンタが印刷を受け付けていません。");
        break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        reason = QStringLiteral("印刷システムに接続できません。");
        break;
    case IPP_STATUS_ERROR_NOT_FOUND:
        reason = QStringLiteral("プリンタが見つかりません。");
        break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        reason = QStringLiteral("印刷が許可されていません。");
        break;
    default:
        reason = QStringLiteral("印刷システムが印刷を受け付けませんでした。");
        break;
    }
    const QString detail = QString::fromUtf8(cupsLastErrorString());
    return detail.isEmpty() ? reason
                            : reason + QStringLiteral("（") + detail + QStringLiteral("）");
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
