/*
 * Paints the module's pictures with QPainter at run time and keeps each finished pixmap in a
 * cache. LoadBitmapResource folds the name to capitals and looks it up; on a miss, draw picks a
 * drawing function and an ink and passes both to twoGlyphs or singlePicture, which set up the
 * canvas. The drawing functions hold fixed coordinates and take the ink as an argument, so one
 * function serves both the coloured and the grey glyph. The cache has no lock and QPixmap belongs
 * to the GUI thread, so calls must come from there.
 */
#include "shell/bitmap_resources.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// Side in pixels of one button glyph. Nothing clips the drawings to this cell, so one handed to
// twoGlyphs must stay within 0..19 or it runs into the neighbouring glyph.
constexpr int kGlyph = 20;

using Drawing = std::function<void(QPainter&, const QColor& ink)>;

// Up glyph in colour, disabled glyph in grey, side by side.
QPixmap twoGlyphs(const Drawing& draw, const QColor& ink) {
    QPixmap pixmap(2 * kGlyph, kGlyph);
    // A new QPixmap has undefined contents; without this fill the area around the drawing would
    // show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, ink);
    // Moves the origin, so the second pass lands in x 20..39: a rectangle drawn at x 4 comes out
    // at 24. Pen and brush carry over from the first pass, so each drawing has to set the ones it
    // relies on.
    painter.translate(kGlyph, 0);
    draw(painter, QColor(128, 128, 128));
    return pixmap;
}

// For pictures without a disabled state: one pass over a canvas of the given size, in the
// coordinates of that canvas.
QPixmap singlePicture(int width, int height, const Drawing& draw, const QColor& ink) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, ink);
    return pixmap;
}

void note(QPainter& p, const QColor& ink, bool written) {
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(255, 250, 200));
    p.drawRect(4, 3, 12, 14);
    if (written) {
        // Runs for y 7, 10 and 13, giving three lines of writing inside the sheet.
        for (int y = 7; y <= 14; y += 3) {
            p.drawLine(6, y, 14, y);
        }
    }
}

void calendar(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(3, 4, 14, 13);
    // Painted after the white page so that the header strip covers its top rows.
    p.fillRect(3, 4, 14, 4, ink);
    // x takes 5, 8, 11 and 14, y takes 10 and 13: eight day dots below the header.
    for (int x = 5; x <= 14; x += 3) {
        for (int y = 10; y <= 15; y += 3) {
            p.drawPoint(x, y);
        }
    }
}

void funnel(QPainter& p, const QColor& ink) {
    QPainterPath path;
    path.moveTo(3, 4);
    path.lineTo(17, 4);
    path.lineTo(11, 11);
    path.lineTo(11, 17);
    path.lineTo(9, 15);
    path.lineTo(9, 11);
    path.closeSubpath();
    p.setPen(QPen(ink, 1.2));
    // The fill derives from the ink, so the disabled glyph gets a light grey (128 becomes 192) and
    // not a tint of the colour.
    p.setBrush(ink.lighter(150));
    p.drawPath(path);
}

void letters(QPainter& p, const QColor& ink, const QString& text) {
    p.setPen(ink);
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, not points, keeps the text within the 16-pixel frame whatever the screen
    // resolution.
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawRect(2, 2, 16, 16);
    p.drawText(QRect(2, 2, 16, 16), Qt::AlignCenter, text);
}

void clock(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(3, 3, 14, 14);
    p.drawLine(10, 10, 10, 5);
    p.drawLine(10, 10, 14, 10);
}

void tree(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1.2));
    p.setBrush(ink.lighter(160));
    p.drawRect(8, 2, 5, 4);
    p.drawRect(2, 13, 5, 4);
    p.drawRect(13, 13, 5, 4);
    p.drawLine(10, 6, 10, 10);
    p.drawLine(4, 10, 16, 10);
    p.drawLine(4, 10, 4, 13);
    p.drawLine(16, 10, 16, 13);
}

void printer(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 5);
    p.setBrush(ink.lighter(170));
    p.drawRect(1, 6, 14, 6);
    // The order matters: the body hides the foot of the upper sheet, and this lower sheet then
    // covers the body's bottom edge.
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 8, 5);
}

void magnifier(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(2, 2, 8, 8);
    p.drawLine(9, 9, 14, 14);
}

void page(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 14);
    p.drawLine(5, 5, 11, 5);
    p.drawLine(5, 8, 11, 8);
}

void logo(QPainter& p, const QColor& ink) {
    p.fillRect(0, 0, 185, 63, QColor(0, 51, 102));
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 185, 63), Qt::AlignCenter, QStringLiteral("VarsiL"));
    // The ink colours only this underline; the background and the lettering have fixed colours. It
    // leaves 30 pixels free on both sides of the 185.
    p.setPen(QPen(ink, 2));
    p.drawLine(30, 50, 155, 50);
}

QPixmap draw(const QString& name) {
    const QColor blue(0, 64, 160);
    const QString key = name.toUpper();
    if (key == QLatin1String("NOTAS")) {
        // note takes a third argument, so a lambda fixes it to fit the Drawing signature;
        // calendar, funnel and the like are passed directly.
        return twoGlyphs([](QPainter& p, const QColor& c) { note(p, c, false); }, blue);
    }
    if (key == QLatin1String("NOTASB")) {
        return twoGlyphs([](QPainter& p, const QColor& c) { note(p, c, true); }, QColor(160, 0, 0));
    }
    if (key == QLatin1String("FECHA")) {
        return twoGlyphs(calendar, QColor(160, 0, 0));
    }
    if (key == QLatin1String("QBE")) {
        return twoGlyphs(funnel, blue);
    }
    if (key == QLatin1String("WPFIELD")) {
        return twoGlyphs([](QPainter& p, const QColor& c) { letters(p, c, "F"); }, blue);
    }
    if (key == QLatin1String("WPQUERY")) {
        return twoGlyphs([](QPainter& p, const QColor& c) { letters(p, c, "Q"); }, blue);
    }
    if (key == QLatin1String("WSDIVPOL")) {
        return twoGlyphs([](QPainter& p, const QColor& c) { letters(p, c, "DP"); }, blue);
    }
    if (key == QLatin1String("WSHORA")) {
        return twoGlyphs(clock, blue);
    }
    if (key == QLatin1String("WNIVEL")) {
        return twoGlyphs(tree, blue);
    }
    if (key == QLatin1String("IMPRIMIR") || key == QLatin1String("MNIMPRIMIR")) {
        return singlePicture(16, 16, printer, blue);
    }
    if (key == QLatin1String("PRELIMINAR") || key == QLatin1String("MNPRELIMINAR")) {
        return singlePicture(16, 16, magnifier, blue);
    }
    if (key == QLatin1String("MNPAGINA")) {
        return singlePicture(16, 16, page, blue);
    }
    if (key == QLatin1String("LOGO")) {
        return singlePicture(185, 63, logo, QColor(255, 204, 0));
    }
    if (key == QLatin1String("ICONO")) {
        return singlePicture(
            32, 32, [](QPainter& p, const QColor& c) { letters(p, c, "V"); }, blue);
    }
    return {};
}

}  // namespace

QPixmap LoadBitmapResource(const QString& name) {
    static QHash<QString, QPixmap> cache;
    const QString key = name.toUpper();
    auto found = cache.find(key);
    if (found == cache.end()) {
        // insert returns the iterator of the new entry, so found is valid on both paths. The null
        // pixmap of an unknown name is cached too.
        found = cache.insert(key, draw(name));
    }
    return *found;
}
