#pragma once

// The default printer and print jobs through libcups, on the server that
// CUPS' own rules pick (CUPS_SERVER, client.conf, the local daemon).

#include "ui/charts/printsystem.h"

namespace rytmo {

class CupsPrintSystem : public PrintSystem
{
public:
    PrintQueue defaultPrinter() override;
    PrintJob printPdf(const QString &printer, const QString &path, const QString &title,
        bool monochrome) override;
};

} // namespace rytmo
