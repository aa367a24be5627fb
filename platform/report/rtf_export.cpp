/*
 * Turns a prepared report into RTF by walking its pages and draw operations in order and appending
 * control words to one byte buffer, which goes to the device whenever it passes a size limit and
 * once more at the end. Text and images become frames placed from the page's corner, lines become
 * drawing objects. The same writer serves a file and an in-memory buffer, since it knows only a
 * QIODevice. Report, settings and device are held by reference and must outlive it.
 */
#include "platform/report/rtf_export.h"

#include <QBuffer>
#include <QFile>
#include <map>

#include "platform/runtime/exceptions.h"

namespace zx::report {

namespace {

constexpr int kTwipsPerUnit = 15;  // 1440 twips an inch, 96 units an inch

// Rounds to whole twips, as RTF takes no fractions: 10.5 units give 157.5 and are written as 158.
QByteArray twips(double units) {
    return QByteArray::number(qRound(units * kTwipsPerUnit));
}

// Makes text harmless to the RTF syntax: "a{b" becomes "a\{b". A \r is dropped, so a \r\n pair
// gives one line break, not two.
QByteArray escaped(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
            continue;
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else if (u >= 0xA0 && u <= 0xFF) {
            // The code page's own letters (ñ, ó) as readers of any age take them.
            out += "\\'" + QByteArray::number(u, 16);
        } else {
            out += "\\u" + QByteArray::number(short(u)) + '?';
        }
    }
    return out;
}

QByteArray alignment(HAlign h) {
    switch (h) {
        case HAlign::Right:
            return "\\qr";
        case HAlign::Center:
            return "\\qc";
        case HAlign::Justify:
            return "\\qj";
        case HAlign::Left:
            break;
    }
    return "\\ql";
}

// Starts with \pard\plain, which resets paragraph and character properties, so borders, alignment
// and font must be appended after it. The minus in \absh makes the height exact instead of a
// minimum, so a frame does not grow with its text.
QByteArray frameAt(const QRectF& r) {
    return "\\pard\\plain\\pvpg\\phpg\\posx" + twips(r.left()) + "\\posy" + twips(r.top()) +
           "\\absw" + twips(r.width()) + "\\absh-" + twips(r.height());
}

// Pages are written out as they are done, so a long report is never held
// whole in memory.
constexpr qsizetype kFlushBytes = 1 << 20;

class RtfWriter {
  public:
    RtfWriter(const PreparedReport& report, const RtfSettings& settings, QIODevice& device)
        : report_(report), settings_(settings), device_(device) {}

    // False when the device takes not all of it.
    bool write() {
        // The header holds one paper size, taken from the first page. An empty report falls back
        // to 794 by 1123 units, which is A4; that happens only through rtfDocument, as exportRtf
        // refuses empty reports.
        const QSizeF paper = report_.isEmpty() ? QSizeF(794, 1123) : report_.pageSize(0);
        out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}";
        out_ += "{\\colortbl;\\red0\\green0\\blue0;}";
        out_ += "{\\info{\\author " + escaped(settings_.creator) + "}{\\operator " +
                escaped(settings_.creator) + "}}";
        out_ += "\\paperw" + twips(paper.width()) + "\\paperh" + twips(paper.height()) +
                "\\margl0\\margr0\\margt0\\margb0\n";
        for (int i = 0; i < report_.pageCount(); ++i) {
            if (i > 0)
                out_ += "\\page\n";
            writePage(*report_.page(i));
            // \pard leaves the frame settings behind, so each page, even one without operations,
            // ends with a paragraph in the normal flow.
            out_ += "\\pard\\plain\\par\n";
            // Checked between pages only, so the buffer may pass the limit by as much as one
            // page's output.
            if (out_.size() >= kFlushBytes && !flush())
                return false;
        }
        out_ += "}\n";
        return flush();
    }

  private:
    // A short write counts as failure. The buffer is emptied either way, so a failed flush cannot
    // be repeated.
    bool flush() {
        const bool written = device_.write(out_) == out_.size();
        out_.clear();
        return written;
    }

    void writeText(const DrawOp& op) {
        out_ += '{' + frameAt(op.rect);
        if (op.frame & FrameLeft)
            out_ += "\\brdrl\\brdrs\\brdrw10";
        if (op.frame & FrameRight)
            out_ += "\\brdrr\\brdrs\\brdrw10";
        if (op.frame & FrameTop)
            out_ += "\\brdrt\\brdrs\\brdrw10";
        if (op.frame & FrameBottom)
            out_ += "\\brdrb\\brdrs\\brdrw10";
        const QFont& font = report_.fonts[op.font];
        // \fs counts half points, and a pixel is 0.75 point, hence the factor 1.5: 12 pixels give
        // \fs18, which is 9 points.
        out_ +=
            alignment(op.hAlign) + "\\f0\\fs" + QByteArray::number(qRound(font.pixelSize() * 1.5));
        if (font.bold())
            out_ += "\\b";
        out_ += ' ' + escaped(op.text) + "\\par}\n";
    }

    void writeLine(const DrawOp& op) {
        const QRectF& r = op.rect;
        // The two points are relative to the object's own corner, from (0,0) to (width,height);
        // \dpx and \dpy then place it on the page. The pen is 15 twips wide, one unit.
        out_ += "{\\*\\do\\dobxpage\\dobypage\\dpline\\dpptx0\\dppty0\\dpptx" + twips(r.width()) +
                "\\dppty" + twips(r.height()) + "\\dpx" + twips(r.left()) + "\\dpy" +
                twips(r.top()) + "\\dpxsize" + twips(r.width()) + "\\dpysize" + twips(r.height()) +
                "\\dplinew15\\dplinecor0\\dplinecog0\\dplinecob0}\n";
    }

    // Encodes each image once, however many operations show it, such as a logo on each page. The
    // returned reference stays valid while others are added, since std::map does not move its
    // entries.
    const QByteArray& pngHex(int image) {
        auto it = pngs_.find(image);
        if (it != pngs_.end())
            return it->second;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        report_.images[image].save(&buffer, "PNG");
        return pngs_.emplace(image, bytes.toHex()).first->second;
    }

    void writeImage(const DrawOp& op) {
        const QImage& image = report_.images[op.image];
        // \picw and \pich give the pixels of the source, the goal sizes the space it fills on the
        // page, so the picture is scaled to the cell.
        out_ += '{' + frameAt(op.rect) + "{\\pict\\pngblip\\picw" +
                QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height()) +
                "\\picwgoal" + twips(op.rect.width()) + "\\pichgoal" + twips(op.rect.height()) +
                '\n' + pngHex(op.image) + "}\\par}\n";
    }

    void writePage(const PreparedPage& page) {
        for (const DrawOp& op : page.ops) {
            switch (op.kind) {
                case DrawOp::Kind::Text:
                    writeText(op);
                    break;
                case DrawOp::Kind::Line:
                    writeLine(op);
                    break;
                case DrawOp::Kind::Image:
                    // A negative index means that the operation has no image to look up.
                    if (op.image >= 0)
                        writeImage(op);
                    break;
            }
        }
    }

    const PreparedReport& report_;
    const RtfSettings& settings_;
    QIODevice& device_;
    QByteArray out_;
    std::map<int, QByteArray> pngs_;
};

}  // namespace

// Keeps the whole document in memory, unlike the file export. An empty report is accepted and
// yields a document with a header and no pages.
QByteArray rtfDocument(const PreparedReport& report, const RtfSettings& settings) {
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    RtfWriter(report, settings, buffer).write();
    return document;
}

void exportRtf(const PreparedReport& report, const QString& path, const RtfSettings& settings) {
    // Tested before the file is opened, since opening truncates: a refused export leaves an
    // existing file as it was.
    if (report.isEmpty())
        throw Error(QStringLiteral("El informe no tiene páginas"));
    QFile file(path);
    // The order matters: open, write, then flush. QFile buffers its output, so a full disk may
    // show only at the last flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !RtfWriter(report, settings, file).write() || !file.flush())
        throw Error(QStringLiteral("No se puede escribir el archivo %1").arg(path));
}

}  // namespace zx::report
