#include "platform/report/pdf_export.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "platform/report/units.h"
#include "platform/runtime/exceptions.h"

namespace zx::report {

namespace {

QPageSize pageSizeOf(const PreparedPage& page) {
    return QPageSize(QSizeF(toMm(page.size.width()), toMm(page.size.height())),
                     QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QByteArray pdfText(const QString& text) {
    // UTF-16BE with its byte order mark, as a hex string: any text is safe.
    QByteArray out("<FEFF");
    for (QChar c : text)
        out += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    out += '>';
    return out;
}

// Qt's writer sets only title and creator; author and subject are added by
// an incremental update that gives the document a new information object.
void addDocumentInfo(const QString& path, const PdfSettings& settings) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw Error(QStringLiteral("No se puede escribir el archivo %1").arg(path));
    const QByteArray pdf = file.readAll();
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const QString tail = QString::fromLatin1(pdf.right(4096));
    auto xrefMatch = startXref.match(tail);
    auto sizeMatch = size.match(tail);
    auto rootMatch = root.match(tail);
    if (!xrefMatch.hasMatch() || !sizeMatch.hasMatch() || !rootMatch.hasMatch())
        throw Error(QStringLiteral("No se puede completar el archivo %1").arg(path));
    const int object = sizeMatch.captured(1).toInt();
    QByteArray update;
    const qint64 objectOffset = pdf.size() + 1;
    update += "\n";
    update += QByteArray::number(object) + " 0 obj\n<<";
    if (!settings.title.isEmpty())
        update += " /Title " + pdfText(settings.title);
    update += " /Author " + pdfText(settings.author);
    update += " /Subject " + pdfText(settings.subject);
    update += " /Creator " + pdfText(settings.creator);
    update += " /Producer " + pdfText(settings.creator);
    update += " >>\nendobj\n";
    const qint64 xrefOffset = pdf.size() + update.size();
    update += "xref\n" + QByteArray::number(object) + " 1\n";
    update += QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<< /Size " + QByteArray::number(object + 1) + " /Root " +
              rootMatch.captured(1).toLatin1() + " /Info " + QByteArray::number(object) +
              " 0 R /Prev " + xrefMatch.captured(1).toLatin1() + " >>\nstartxref\n" +
              QByteArray::number(xrefOffset) + "\n%%EOF\n";
    if (file.write(update) != update.size())
        throw Error(QStringLiteral("No se puede escribir el archivo %1").arg(path));
}

}  // namespace

void renderPages(const PreparedReport& report, QPagedPaintDevice& device) {
    if (report.pages.empty())
        return;
    device.setPageLayout(QPageLayout(pageSizeOf(report.pages[0]), QPageLayout::Portrait,
                                     QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("No se puede comenzar a dibujar el informe"));
    const double scale = device.logicalDpiX() / 96.0;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0) {
            if (report.pages[i].size != report.pages[i - 1].size)
                device.setPageSize(pageSizeOf(report.pages[i]));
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
    if (report.pages.empty())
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
}

}  // namespace zx::report
