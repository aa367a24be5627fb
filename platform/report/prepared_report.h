#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "platform/report/report_objects.h"

class QPainter;

namespace zx::report {

// One drawing operation of a prepared page, in units from the paper's
// top-left corner. A text op is a whole cell: its box, its frame sides and
// the text it shows inside the box less the cell's gaps, laid out by the
// rule of platform/report/text_layout.h.
struct DrawOp {
    enum class Kind : quint8 { Text, Line, Image };
    Kind kind = Kind::Text;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool clip = false;  // a line is wider than the box: cut it off at the box's sides
    bool wrap = true;
    bool direct = false;  // one line that fits: drawn at textOrigin without layout
    quint8 frame = 0;     // FrameSide flags
    quint16 font = 0;     // index into PreparedReport::fonts
    int image = -1;       // index into PreparedReport::images
    QRectF rect;          // cell box; for a line, from its top-left to bottom-right corner
    QPointF textOrigin;   // baseline start of a direct text, from the box's top-left corner
    QString text;
};

// Where a band landed, for anyone who checks the flow of a run.
struct PrintedBand {
    QString name;
    double top = 0;  // units from the paper's top edge
    double height = 0;
};

struct PreparedPage {
    QSizeF size;  // paper, in units
    std::vector<DrawOp> ops;
    std::vector<PrintedBand> bands;
};

// The outcome of a run: pages of drawing operations, with fonts and images
// kept once for all pages, so that an image on every page is one image.
class PreparedReport {
  public:
    std::vector<PreparedPage> pages;
    std::vector<QFont> fonts;
    std::vector<QImage> images;

    int pageCount() const { return int(pages.size()); }
    void clear();
    int fontIndex(int pixels, bool bold);
    // The same encoded image gives the same index (and the same QImage).
    int imageIndex(const QByteArray& encoded);
    // Texts of a page in drawing order, one per line.
    QString pageText(int page) const;

  private:
    QHash<int, int> fontByKey_;
    QHash<QByteArray, int> imageByData_;
};

// Gaps between a cell's box and its text, in units.
constexpr double kTextGapX = 2.0;
constexpr double kTextGapY = 1.0;

// The box less the gaps, never narrower than one unit.
inline QRectF textArea(const QRectF& cell) {
    QRectF area = cell.adjusted(kTextGapX, kTextGapY, -kTextGapX, -kTextGapY);
    if (area.width() < 1.0)
        area.setWidth(1.0);
    return area;
}

// Rules and frames are one unit wide, the layouts' one-pixel frame at 96 dpi
// (0.75 pt), on screen, paper and PDF alike.
constexpr double kRuleWidth = 1.0;

QFont makeFont(int pixels, bool bold);
// Error naming the font really found when it is neither Arial nor one of its
// metric twins: texts would be measured and drawn with other widths and no
// longer fit their cells as laid out.
void checkTextFont(const QFont& font = makeFont(11, false));

// The one painter routine of screen, printer and PDF. The painter's
// coordinates are units (scale it before calling).
void paintPage(QPainter& painter, const PreparedReport& report, int page);

}  // namespace zx::report
