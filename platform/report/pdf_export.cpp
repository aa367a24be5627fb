#include "platform/report/pdf_export.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>

#include "platform/report/units.h"
#include "platform/runtime/exceptions.h"

namespace zx::report {

namespace {

QPageSize pageSizeOf(QSizeF size) {
    return QPageSize(QSizeF(toMm(size.width()), toMm(size.height())), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

QByteArray pdfText(const QString& text) {
    // UTF-16BE with its byte order mark, as a hex string: any text is safe.
    QByteArray out("<FEFF");
    for (QChar c : text)
        out += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    out += '>';
    return out;
}

// The trailer Qt's writer ends the file with fits in this many bytes.
constexpr qint64 kTrailerBytes = 4096;

// Qt's writer sets only title and creator; author and subject are added by
// an incremental update that gives the document a new information object.
// Only the trailer is read: the document may be far larger than memory
// should hold.
void addDocumentInfo(const QString& path, const PdfSettings& settings) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw Error(QStringLiteral("No se puede escribir el archivo %1").arg(path));
    const qint64 fileSize = file.size();
    if (!file.seek(std::max<qint64>(0, fileSize - kTrailerBytes)))
        throw Error(QStringLiteral("No se puede completar el archivo %1").arg(path));
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const QString tail = QString::fromLatin1(file.read(kTrailerBytes));
    auto xrefMatch = startXref.match(tail);
    auto sizeMatch = size.match(tail);
    auto rootMatch = root.match(tail);
    if (!xrefMatch.hasMatch() || !sizeMatch.hasMatch() || !rootMatch.hasMatch())
        throw Error(QStringLiteral("No se puede completar el archivo %1").arg(path));
    const int object = sizeMatch.captured(1).toInt();
    QByteArray update;
    const qint64 objectOffset = fileSize + 1;
    update += "\n";
    update += QByteArray::number(object) + " 0 obj\n<<";
    if (!settings.title.isEmpty())
        update += " /Title " + pdfText(settings.title);
    update += " /Author " + pdfText(settings.author);
    update += " /Subject " + pdfText(settings.subject);
    update += " /Creator " + pdfText(settings.creator);
    update += " /Producer " + pdfText(settings.creator);
    update += " >>\nendobj\n";
    const qint64 xrefOffset = fileSize + update.size();
    update += "xref\n" + QByteArray::number(object) + " 1\n";
    update += QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<< /Size " + QByteArray::number(object + 1) + " /Root " +
              rootMatch.captured(1).toLatin1() + " /Info " + QByteArray::number(object) +
              " 0 R /Prev " + xrefMatch.captured(1).toLatin1() + " >>\nstartxref\n" +
              QByteArray::number(xrefOffset) + "\n%%EOF\n";
    if (!file.seek(fileSize) || file.write(update) != update.size() || !file.flush())
        throw Error(QStringLiteral("No se puede escribir el archivo %1").arg(path));
}

// The last match of a pattern in a text: a file's last update wins.
QRegularExpressionMatch lastMatch(const QRegularExpression& pattern, const QString& text) {
    QRegularExpressionMatch last;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        last = it.next();
    return last;
}

// The viewer settings of the layouts' export (toolbar, menu and window
// controls shown, the window neither fitted nor centred, no outline, no
// print scaling) live in the catalog, which Qt's writer does not let us
// fill: a further incremental update gives the document a catalog with them.
// Only the file's head (Qt's catalog) and its tail are read.
void addViewerPreferences(const QString& path) {
    constexpr qint64 kEdgeBytes = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw Error(QStringLiteral("No se puede escribir el archivo %1").arg(path));
    const qint64 fileSize = file.size();
    const QString head = QString::fromLatin1(file.read(kEdgeBytes));
    if (!file.seek(std::max<qint64>(0, fileSize - kEdgeBytes)))
        throw Error(QStringLiteral("No se puede completar el archivo %1").arg(path));
    const QString tail = QString::fromLatin1(file.read(kEdgeBytes));
    static const QRegularExpression catalog(QStringLiteral("/Type\\s*/Catalog(.*?)>>\\s*endobj"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF"));
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression info(QStringLiteral("/Info\\s+(\\d+\\s+\\d+\\s+R)"));
    const auto catalogMatch = catalog.match(head);
    const auto xrefMatch = lastMatch(startXref, tail);
    const auto sizeMatch = lastMatch(size, tail);
    const auto infoMatch = lastMatch(info, tail);
    if (!catalogMatch.hasMatch() || !xrefMatch.hasMatch() || !sizeMatch.hasMatch())
        throw Error(QStringLiteral("No se puede completar el archivo %1").arg(path));
    const int object = sizeMatch.captured(1).toInt();
    QByteArray update = "\n" + QByteArray::number(object) + " 0 obj\n<< /Type /Catalog";
    update += " " + catalogMatch.captured(1).simplified().toLatin1();
    // Print scaling is a setting of PDF 1.6.
    update +=
        " /Version /1.6 /PageMode /UseNone /ViewerPreferences << /HideToolbar false"
        " /HideMenubar false /HideWindowUI false /FitWindow false /CenterWindow false"
        " /PrintScaling /None >> >>\nendobj\n";
    const qint64 xrefOffset = fileSize + update.size();
    update += "xref\n" + QByteArray::number(object) + " 1\n";
    update += QByteArray::number(fileSize + 1).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<< /Size " + QByteArray::number(object + 1) + " /Root " +
              QByteArray::number(object) + " 0 R";
    if (infoMatch.hasMatch())
        update += " /Info " + infoMatch.captured(1).toLatin1();
    update += " /Prev " + xrefMatch.captured(1).toLatin1() + " >>\nstartxref\n" +
              QByteArray::number(xrefOffset) + "\n%%EOF\n";
    if (!file.seek(fileSize) || file.write(update) != update.size() || !file.flush())
        throw Error(QStringLiteral("No se puede escribir el archivo %1").arg(path));
}

}  // namespace

void renderPages(const PreparedReport& report, QPagedPaintDevice& device) {
    if (report.isEmpty())
        return;
    device.setPageLayout(QPageLayout(pageSizeOf(report.pageSize(0)), QPageLayout::Portrait,
                                     QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("No se puede comenzar a dibujar el informe"));
    const double scale = device.logicalDpiX() / 96.0;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0) {
            if (report.pageSize(i) != report.pageSize(i - 1))
                device.setPageSize(pageSizeOf(report.pageSize(i)));
            device.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, report, i);
        painter.restore();
    }
    painter.end();
}

void exportPdf(const PreparedReport& report, const QString& path, const PdfSettings& settings) {
    if (report.isEmpty())
        throw Error(QStringLiteral("El informe no tiene páginas"));
    {
        QPdfWriter writer(path);
        // Units are pixels at 96 dpi: pages are painted without scaling.
        writer.setResolution(96);
        writer.setTitle(settings.title);
        writer.setCreator(settings.creator);
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            throw Error(QStringLiteral("No se puede escribir el archivo %1").arg(path));
        probe.close();
        renderPages(report, writer);
    }
    addDocumentInfo(path, settings);
    addViewerPreferences(path);
}

}  // namespace zx::report
