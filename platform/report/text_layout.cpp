/*
 * Breaks a cell's text into lines with QTextLayout and reports what of it is shown. Edge blanks go
 * first, then text that cannot reach a shown line is cut off, and only the rest is laid out, line
 * by line up to the limit. The layout is filled in place for the caller to draw, while the
 * returned CellText tells how many of its lines count.
 */
#include "platform/report/text_layout.h"

#include <QFontMetricsF>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace zx::report {

namespace {

Qt::Alignment horizontalFlag(HAlign align) {
    switch (align) {
        case HAlign::Right:
            return Qt::AlignRight;
        case HAlign::Center:
            return Qt::AlignHCenter;
        case HAlign::Justify:
            return Qt::AlignJustify;
        case HAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

// Only the plain space counts: tabs and line breaks at the ends of a text are kept.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ');
}

}  // namespace

// A text of nothing but spaces becomes empty, as the second loop stops where the first one ended.
QString withoutEdgeBlanks(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return from == 0 && to == text.size() ? text : text.mid(from, to - from);
}

double lineHeightOf(const QFont& font) {
    const QFontMetricsF fm(font);
    return fm.ascent() + fm.descent();
}

int linesThatFit(double height, double lineHeight) {
    if (lineHeight <= 0)
        return 1;
    // The 0.01 absorbs rounding in computed heights: 29.995 over a line height of 15 still gives 2
    // lines, not 1.
    return std::max(1, int(std::floor((height + 0.01) / lineHeight)));
}

int charactersPerLineAtMost(const QFont& font, double width) {
    const QFontMetricsF fm(font);
    double narrowest = fm.horizontalAdvance(QLatin1Char(' '));
    for (QChar c : QStringLiteral(".,:;'|!ijlIft1r()[]")) {
        narrowest = std::min(narrowest, fm.horizontalAdvance(c));
    }
    // Fonts with glyphs of no width would otherwise divide by zero. With a narrowest glyph of 3
    // and a width of 100 the result is 34 + 1 = 35.
    narrowest = std::max(narrowest, 0.5);
    return int(std::ceil(std::max(width, 1.0) / narrowest)) + 1;
}

CellText layoutCellText(QTextLayout& layout, const QString& text, const QFont& font, double width,
                        HAlign align, bool wrap, int maxLines, bool continues) {
    CellText out;
    const QString whole = withoutEdgeBlanks(text);
    QString laidOut = whole;
    bool cut = false;
    // An unlimited layout has nothing to cut, so the measuring is skipped.
    if (maxLines < INT_MAX / 4) {
        // No line holds more characters than the narrowest glyph allows, so
        // text beyond one line past the last shown never reaches a shown line.
        const qint64 perLine = charactersPerLineAtMost(font, width);
        // With 3 lines of at most 35 characters, 5 * 35 = 175 characters are kept. The sum is done
        // in 64 bits so that large limits do not overflow.
        const qint64 limit = (qint64(maxLines) + 2) * perLine;
        if (wrap && laidOut.size() > limit) {
            qsizetype end = qsizetype(limit);
            // Cutting between the halves of a surrogate pair would leave a broken character at the
            // end.
            if (laidOut[end - 1].isHighSurrogate())
                --end;
            laidOut.truncate(end);
            cut = true;
        } else if (!wrap) {
            // Unwrapped lines show only their start: keep that much of each.
            QStringList kept;
            const QStringList hard = laidOut.split(QLatin1Char('\n'));
            for (const QString& line : hard) {
                if (kept.size() > maxLines)
                    break;
                kept << line.left(qsizetype(perLine) + 1);
                // Noted here because the layout below sees only the shortened line.
                if (line.size() > perLine + 1)
                    out.overflows = true;
            }
            cut = kept.size() < hard.size();
            laidOut = kept.join(QLatin1Char('\n'));
        }
    }
    // The layout's hard break is the line separator; one character for one.
    QString forLayout = laidOut;
    // Length before any filler word is added; lines that start at or after it are not the cell's
    // text.
    const qsizetype own = forLayout.size();
    if (continues && wrap && align == HAlign::Justify && !forLayout.isEmpty()) {
        // A word wider than the line after it: the last line is no longer
        // the paragraph's end, and is justified as in the whole text.
        const double dash = std::max(QFontMetricsF(font).horizontalAdvance(QLatin1Char('M')), 1.0);
        // One word too wide for any line cannot join the last real line: with a width of 100 and
        // an M of 10 it has 12 letters, 120 wide.
        forLayout += QLatin1Char(' ') + QString(qsizetype(width / dash) + 2, QLatin1Char('M'));
    }
    // Each replacement is one character for one, so positions in the layout are also positions in
    // laidOut, which the cut at the end relies on.
    for (QChar& c : forLayout) {
        if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
        else if (c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    QTextOption option(horizontalFlag(align));
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setFont(font);
    layout.setText(forLayout);
    layout.setTextOption(option);
    const double lineHeight = lineHeightOf(font);
    qsizetype end = 0;
    layout.beginLayout();
    while (out.lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Placed by the fixed line height, not by the layout's own, so that the count of lines
        // that fit agrees with what is drawn.
        line.setPosition(QPointF(0, out.lines * lineHeight));
        if (line.textStart() >= own)
            break;  // the word that only continues the text
        // Also true for a wrapped text when a single word is wider than the line, since WordWrap
        // does not break inside words.
        if (line.naturalTextWidth() > width + 0.01)
            out.overflows = true;
        end = line.textStart() + line.textLength();
        ++out.lines;
    }
    layout.endLayout();
    // The end may lie one past laidOut, because a line includes its trailing space and the filler
    // word is preceded by one; hence >= and not ==.
    out.complete = !cut && end >= laidOut.size();
    out.shown = out.complete ? laidOut : laidOut.left(end);
    // Drops the space or line break at which the last shown line was broken.
    while (!out.shown.isEmpty() && out.shown.back().isSpace())
        out.shown.chop(1);
    return out;
}

}  // namespace zx::report
