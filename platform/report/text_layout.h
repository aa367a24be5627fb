#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <climits>

#include "platform/report/report_objects.h"

namespace zx::report {

// How a cell's text is laid out, by the engine and by every painter alike:
//
// - Blanks at both ends of a text do not count: fixed-length field values
//   carry pad blanks, and a centred or right-aligned text stands where its
//   letters would stand without them. The stored values keep their blanks.
// - The text is broken into lines at the cell's width less its gaps, at word
//   boundaries; a word wider than that stands on a line of its own and is
//   cut off at the cell's sides. Lines are one line height apart.
// - No half lines, ever. A text whose lines all fit the cell is aligned
//   vertically as the cell asks. A text whose lines do not all fit is laid
//   out from the cell's top and shows only the lines that fit whole; a cell
//   that holds one line or less shows the first line whole.
// - A growing cell shows at most the lines of one page's printable height.
// - Layout ends with the last line the cell can show: a huge text costs what
//   the cell shows, not its length.
struct CellText {
    QString shown;           // the text of the lines shown, blanks at both ends dropped
    int lines = 0;           // lines shown
    bool complete = true;    // the lines shown hold the whole text
    bool overflows = false;  // a line is wider than the cell (no wrapping): cut at its sides
};

// Blanks at both ends of a text dropped.
QString withoutEdgeBlanks(const QString& text);

// Lays at most maxLines lines of text out into layout, each positioned one
// line height below the one before from 0, aligned horizontally within width.
// A text that continues past what is laid out (the lines a cell shows of a
// longer one) keeps its last line justified, as within the whole text; the
// layout may then hold a line more than the result counts, not to be drawn.
CellText layoutCellText(QTextLayout& layout, const QString& text, const QFont& font, double width,
                        HAlign align, bool wrap, int maxLines = INT_MAX, bool continues = false);

// No line of text in this font and width holds more characters.
int charactersPerLineAtMost(const QFont& font, double width);

// Lines of the given height that fit whole into a cell's height; at least one.
int linesThatFit(double height, double lineHeight);

// The height from one line to the next: ascent and descent, no leading.
double lineHeightOf(const QFont& font);

// Where the first line starts below the cell's top. A text that fits the
// cell stands as aligned within the cell less its gaps, yet never passes the
// cell's edges (a line may fit the cell but not its gaps); any other starts
// at the top gap.
inline double textTop(VAlign align, double cellHeight, double gap, double textHeight) {
    if (textHeight > cellHeight + 0.01)
        return gap;
    const double area = cellHeight - 2 * gap;
    double y = gap;
    if (align == VAlign::Center)
        y += (area - textHeight) / 2;
    else if (align == VAlign::Bottom)
        y += area - textHeight;
    return std::clamp(y, 0.0, cellHeight - textHeight);
}

}  // namespace zx::report
