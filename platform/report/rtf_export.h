#pragma once

#include <QByteArray>
#include <QString>

#include "platform/report/prepared_report.h"

namespace zx::report {

struct RtfSettings {
    QString creator = QStringLiteral("FastReport");
};

// Rich text positioned as on the page: every cell a frame at its place on
// its page (with its frame sides as borders), lines as drawing objects,
// pictures as PNG, a page break between pages.
QByteArray rtfDocument(const PreparedReport& report, const RtfSettings& settings = {});
// Error with the file name when it cannot be written.
void exportRtf(const PreparedReport& report, const QString& path, const RtfSettings& settings = {});

}  // namespace zx::report
