#pragma once

#include <QString>

#include "platform/report/prepared_report.h"

class QPagedPaintDevice;

namespace zx::report {

// What the layouts ask of the PDF: the document's author and subject, no
// outline, no encryption (so printing, changing, copying and annotating
// are allowed), pictures drawn once and referred to from every page.
struct PdfSettings {
    QString title;
    QString author = QStringLiteral("FastReport");
    QString subject = QStringLiteral("FastReport PDF export");
    QString creator = QStringLiteral("FastReport");
};

// Paints every prepared page onto a paged device (PDF writer or printer),
// one device page per prepared page, each with its own paper size.
void renderPages(const PreparedReport& report, QPagedPaintDevice& device);

// Error with the file name when the file cannot be written.
void exportPdf(const PreparedReport& report, const QString& path, const PdfSettings& settings = {});

}  // namespace zx::report
