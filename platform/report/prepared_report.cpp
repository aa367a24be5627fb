#include "platform/report/prepared_report.h"

#include <QFontInfo>
#include <QPainter>
#include <QPen>

#include "platform/runtime/exceptions.h"

namespace zx::report {

void PreparedReport::clear() {
    pages.clear();
    fonts.clear();
    images.clear();
    fontByKey_.clear();
    imageByData_.clear();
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
    int key = pixels * 2 + (bold ? 1 : 0);
    auto it = fontByKey_.constFind(key);
    if (it != fontByKey_.constEnd())
        return it.value();
    fonts.push_back(makeFont(pixels, bold));
    int index = int(fonts.size()) - 1;
    fontByKey_.insert(key, index);
    return index;
}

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
    for (const DrawOp& op : pages.at(page).ops) {
        if (op.kind == DrawOp::Kind::Text && !op.text.isEmpty()) {
            out += op.text;
            out += QLatin1Char('\n');
        }
    }
    return out;
}

int textFlags(const DrawOp& op) {
    int flags = 0;
    switch (op.hAlign) {
        case HAlign::Left:
            flags |= Qt::AlignLeft;
            break;
        case HAlign::Right:
            flags |= Qt::AlignRight;
            break;
        case HAlign::Center:
            flags |= Qt::AlignHCenter;
            break;
        case HAlign::Justify:
            flags |= Qt::AlignJustify;
            break;
    }
    switch (op.vAlign) {
        case VAlign::Top:
            flags |= Qt::AlignTop;
            break;
        case VAlign::Center:
            flags |= Qt::AlignVCenter;
            break;
        case VAlign::Bottom:
            flags |= Qt::AlignBottom;
            break;
    }
    if (op.wrap)
        flags |= Qt::TextWordWrap;
    // Clipping, when wanted, is to the whole box, set by the caller.
    return flags | Qt::TextDontClip;
}

void paintPage(QPainter& painter, const PreparedReport& report, int page) {
    const PreparedPage& p = report.pages.at(page);
    QPen pen(Qt::black);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    int currentFont = -1;
    for (const DrawOp& op : p.ops) {
        switch (op.kind) {
            case DrawOp::Kind::Line:
                painter.drawLine(QLineF(op.rect.topLeft(), op.rect.bottomRight()));
                break;
            case DrawOp::Kind::Image:
                if (op.image >= 0)
                    painter.drawImage(op.rect, report.images[op.image]);
                break;
            case DrawOp::Kind::Text: {
                const QRectF& r = op.rect;
                if (op.frame & FrameLeft)
                    painter.drawLine(QLineF(r.topLeft(), r.bottomLeft()));
                if (op.frame & FrameRight)
                    painter.drawLine(QLineF(r.topRight(), r.bottomRight()));
                if (op.frame & FrameTop)
                    painter.drawLine(QLineF(r.topLeft(), r.topRight()));
                if (op.frame & FrameBottom)
                    painter.drawLine(QLineF(r.bottomLeft(), r.bottomRight()));
                if (op.text.isEmpty())
                    break;
                if (op.font != currentFont) {
                    painter.setFont(report.fonts[op.font]);
                    currentFont = op.font;
                }
                if (op.direct) {
                    painter.drawText(r.topLeft() + op.textOrigin, op.text);
                    break;
                }
                QRectF inner = r.adjusted(kTextGapX, kTextGapY, -kTextGapX, -kTextGapY);
                if (op.clip) {
                    painter.save();
                    painter.setClipRect(r, Qt::IntersectClip);
                    painter.drawText(inner, textFlags(op), op.text);
                    painter.restore();
                    currentFont = -1;
                } else {
                    painter.drawText(inner, textFlags(op), op.text);
                }
                break;
            }
        }
    }
}

}  // namespace zx::report
