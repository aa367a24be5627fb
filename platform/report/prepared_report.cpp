/*
 * Collects the pages of a report run and draws them on a painter. Pages are filled through
 * addPage, and starting one finishes the page before it, which joins its rules and may move it to
 * the spool file; the final page has no successor, so it needs its own finishLastPage call. Ops
 * hold only indexes into the report's fonts and images, so a page must be painted with the report
 * that gave out those indexes. Readers go through page(), which answers from memory or from the
 * spool, and paintPage turns the ops into painter calls.
 */
#include "platform/report/prepared_report.h"

#include <QFontInfo>
#include <QPainter>
#include <QPen>

#include "platform/report/page_rules.h"
#include "platform/report/page_spool.h"
#include "platform/report/text_layout.h"
#include "platform/runtime/exceptions.h"

namespace zx::report {

PreparedReport::PreparedReport() = default;

PreparedReport::~PreparedReport() = default;

void PreparedReport::clear() {
    pages_.clear();
    spool_.reset();
    lastRead_.reset();
    // Page numbers start again at 0 in the next run, so an index kept here would make page() take
    // the emptied cache for a hit.
    lastReadIndex_ = -1;
    fonts.clear();
    images.clear();
    fontByKey_.clear();
    imageByData_.clear();
}

std::shared_ptr<const PreparedPage> PreparedReport::page(int page) const {
    const Slot& slot = pages_.at(page);
    if (slot.resident)
        return slot.resident;
    // Reading another page replaces the cached one, but a caller that still holds the earlier
    // pointer keeps that page alive.
    if (lastReadIndex_ != page) {
        lastRead_.reset();
        lastRead_ = std::make_shared<const PreparedPage>(spool_->read(slot.offset, slot.length));
        lastReadIndex_ = page;
    }
    return lastRead_;
}

// The page is a separate heap object, so the returned reference survives growth of pages_. It ends
// when the page is finished and moved to the spool, so don't keep it past the next addPage.
PreparedPage& PreparedReport::addPage(QSizeF size) {
    if (!pages_.empty())
        finishLastPage();
    Slot slot;
    slot.size = size;
    slot.resident = std::make_shared<PreparedPage>();
    slot.resident->size = size;
    pages_.push_back(std::move(slot));
    return *pages_.back().resident;
}

void PreparedReport::finishLastPage() {
    if (pages_.empty() || !pages_.back().resident)
        return;
    Slot& slot = pages_.back();
    finishPage(*slot.resident);
    // With the default of 100, the 100th page finished stays in memory and the 101st goes to the
    // file; with 0 every finished page goes there.
    if (pageCount() <= residentPages_)
        return;
    if (!spool_)
        spool_ = std::make_unique<PageSpool>();
    const auto [offset, length] = spool_->append(*slot.resident);
    slot.offset = offset;
    slot.length = length;
    // Released last: if append throws, the slot still holds its page.
    slot.resident.reset();
}

QFont makeFont(int pixels, bool bold) {
    // Arial is what the layouts ask for; fontconfig gives its metric twin.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

void checkTextFont(const QFont& font) {
    // QFontInfo reports the font actually matched, while the QFont itself would just repeat the
    // requested name.
    const QString family = QFontInfo(font).family();
    for (const char* twin : {"Arial", "Liberation Sans", "Arimo"}) {
        if (family.compare(QLatin1String(twin), Qt::CaseInsensitive) == 0)
            return;
    }
    throw Error(
        QStringLiteral("No está instalada la fuente Arial ni su equivalente Liberation Sans "
                       "(paquete fonts-liberation); se dibujaría con %1 y los textos no "
                       "cabrían en sus celdas")
            .arg(family));
}

int PreparedReport::fontIndex(int pixels, bool bold) {
    // The lowest bit carries the weight, so no two fonts share a key: 11 pixels gives 22 regular
    // and 23 bold, 12 regular gives 24.
    int key = pixels * 2 + (bold ? 1 : 0);
    auto it = fontByKey_.constFind(key);
    if (it != fontByKey_.constEnd())
        return it.value();
    fonts.push_back(makeFont(pixels, bold));
    int index = int(fonts.size()) - 1;
    fontByKey_.insert(key, index);
    return index;
}

// Looks up the encoded bytes first, so a repeated picture is decoded once. Bytes that can't be
// decoded give -1, which paintPage skips, and aren't remembered.
int PreparedReport::imageIndex(const QByteArray& encoded) {
    auto it = imageByData_.constFind(encoded);
    if (it != imageByData_.constEnd())
        return it.value();
    QImage image;
    if (!image.loadFromData(encoded))
        return -1;
    images.push_back(image);
    int index = int(images.size()) - 1;
    imageByData_.insert(encoded, index);
    return index;
}

QString PreparedReport::pageText(int page) const {
    QString out;
    // The loop keeps only a reference to the ops; the page itself is held by its slot or by
    // lastRead_, so the body must not ask for another page.
    for (const DrawOp& op : this->page(page)->ops) {
        if (op.kind == DrawOp::Kind::Text && !op.text.isEmpty()) {
            out += op.text;
            out += QLatin1Char('\n');
        }
    }
    return out;
}

namespace {

// Flat-capped lines drawn half a width longer at each end: corners of frames
// close as square caps would close them, and the PDF writer strokes such a
// pen at its width instead of writing an outline of a hairline.
QPen rulePen() {
    QPen pen(Qt::black);
    pen.setWidthF(kRuleWidth);
    pen.setCosmetic(false);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void drawRule(QPainter& painter, const QLineF& line, double width = kRuleWidth) {
    const double length = line.length();
    // A line without length has no direction to extend in, and the division below would be by
    // zero.
    if (length <= 0) {
        painter.drawLine(line);
        return;
    }
    // A vector along the line, half the pen's width long. From (0,0) to (100,0) at width 1 it is
    // (0.5,0), so the stroke runs from -0.5 to 100.5.
    const QPointF half = (line.p2() - line.p1()) * (width / 2 / length);
    painter.drawLine(QLineF(line.p1() - half, line.p2() + half));
}

void drawSides(QPainter& painter, const QRectF& r, unsigned sides) {
    if (sides & FrameLeft)
        drawRule(painter, QLineF(r.topLeft(), r.bottomLeft()));
    if (sides & FrameRight)
        drawRule(painter, QLineF(r.topRight(), r.bottomRight()));
    if (sides & FrameTop)
        drawRule(painter, QLineF(r.topLeft(), r.topRight()));
    if (sides & FrameBottom)
        drawRule(painter, QLineF(r.bottomLeft(), r.bottomRight()));
}

// The lines a cell shows; a layout may hold one more that only continues it.
void drawLines(QPainter& painter, const QTextLayout& layout, int lines, const QPointF& origin) {
    for (int i = 0; i < lines && i < layout.lineCount(); ++i)
        layout.lineAt(i).draw(&painter, origin);
}

}  // namespace

void paintPage(QPainter& painter, const PreparedReport& report, int page) {
    paintPage(painter, report, *report.page(page));
}

void paintPage(QPainter& painter, const PreparedReport& report, const PreparedPage& p) {
    QPen pen = rulePen();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Line heights by font index, measured on first use; -1 marks a font not measured yet on this
    // page.
    std::vector<double> lineHeights(report.fonts.size(), -1);
    int currentFont = -1;
    for (const DrawOp& op : p.ops) {
        switch (op.kind) {
            case DrawOp::Kind::Line:
                if (!p.finished || op.ownRules)
                    drawRule(painter, QLineF(op.rect.topLeft(), op.rect.bottomRight()));
                break;
            case DrawOp::Kind::Image:
                if (op.image >= 0)
                    painter.drawImage(op.rect, report.images[op.image]);
                break;
            case DrawOp::Kind::Text: {
                const QRectF& r = op.rect;
                // An unfinished page draws all its frame sides here. A finished one draws just the
                // sides in ownRules, since the rest come from p.rules at the end.
                drawSides(painter, r, p.finished ? op.ownRules : op.frame);
                if (op.text.isEmpty())
                    break;
                if (op.direct) {
                    if (op.font != currentFont) {
                        painter.setFont(report.fonts[op.font]);
                        currentFont = op.font;
                    }
                    painter.drawText(r.topLeft() + op.textOrigin, op.text);
                    break;
                }
                const QFont& font = report.fonts[op.font];
                double& lineHeight = lineHeights[op.font];
                if (lineHeight < 0)
                    lineHeight = lineHeightOf(font);
                const QRectF area = textArea(r);
                QTextLayout layout;
                const CellText laid = layoutCellText(layout, op.text, font, area.width(), op.hAlign,
                                                     op.wrap, INT_MAX, op.continued);
                // The block's height counts the shown lines alone, so two lines of 13 units are
                // placed as a block of 26 even if the layout holds a third.
                const QPointF origin(
                    area.left(),
                    r.top() + textTop(op.vAlign, r.height(), kTextGapY, laid.lines * lineHeight));
                if (op.clip) {
                    // Cut at the box's sides only: every line shown is whole.
                    painter.save();
                    painter.setClipRect(QRectF(r.left(), 0, r.width(), p.size.height()),
                                        Qt::IntersectClip);
                    drawLines(painter, layout, laid.lines, origin);
                    painter.restore();
                } else {
                    drawLines(painter, layout, laid.lines, origin);
                }
                currentFont = -1;  // the layout draws with its own font
                break;
            }
        }
    }
    // Same colour throughout, so drawing the rules last changes no pixel.
    painter.setPen(pen);
    for (const Rule& rule : p.rules) {
        if (rule.width != pen.widthF()) {
            pen.setWidthF(rule.width);
            painter.setPen(pen);
        }
        // The width goes along so that the ends grow by half of this rule's own width: 1 unit at
        // each end for a width of 2.
        drawRule(painter, rule.line, rule.width);
    }
}

}  // namespace zx::report
