#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <algorithm>
#include <memory>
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
    bool direct = false;     // one line that fits: drawn at textOrigin without layout
    bool continued = false;  // the text goes on past the lines shown
    quint8 frame = 0;        // FrameSide flags
    // On a finished page: the frame sides (for a line, any bit) the op still
    // draws itself, because an image drawn after it covers them; the others
    // are among the page's rules.
    quint8 ownRules = 0;
    quint16 font = 0;    // index into PreparedReport::fonts
    int image = -1;      // index into PreparedReport::images
    QRectF rect;         // cell box; for a line, from its top-left to bottom-right corner
    QPointF textOrigin;  // baseline start of a direct text, from the box's top-left corner
    QString text;
};

// Where a band landed, for anyone who checks the flow of a run.
struct PrintedBand {
    QString name;
    double top = 0;  // units from the paper's top edge
    double height = 0;
};

// Rules and frames are one unit wide, the layouts' one-pixel frame at 96 dpi
// (0.75 pt), on screen, paper and PDF alike.
constexpr double kRuleWidth = 1.0;

// A frame side or a line of a finished page.
struct Rule {
    QLineF line;
    double width = kRuleWidth;
};

struct PreparedPage {
    QSizeF size;  // paper, in units
    std::vector<DrawOp> ops;
    std::vector<PrintedBand> bands;
    // Once finished, the frame sides and lines are drawn as these rules,
    // touching collinear ones joined, after the ops.
    bool finished = false;
    std::vector<Rule> rules;
};

class PageSpool;

// The outcome of a run: pages of drawing operations, with fonts and images
// kept once for all pages, so that an image on every page is one image.
// Beyond the first residentPages() pages, finished pages are kept in a
// temporary file and read back when asked for, so that a long run does not
// hold every page in memory.
class PreparedReport {
  public:
    std::vector<QFont> fonts;
    std::vector<QImage> images;

    PreparedReport();
    ~PreparedReport();
    PreparedReport(const PreparedReport&) = delete;
    PreparedReport& operator=(const PreparedReport&) = delete;

    int pageCount() const { return int(pages_.size()); }
    bool isEmpty() const { return pages_.empty(); }
    QSizeF pageSize(int page) const { return pages_.at(page).size; }
    // The page, read back from the temporary file when it is kept there
    // (Error when that fails). The last page read stays at hand.
    std::shared_ptr<const PreparedPage> page(int page) const;
    bool isSpooled(int page) const { return !pages_.at(page).resident; }

    // While a run fills pages: starts a page after finishing the last one.
    PreparedPage& addPage(QSizeF size);
    PreparedPage& lastPage() { return *pages_.back().resident; }
    // Joins the last page's rules and moves it to the file when it is
    // beyond the resident pages. Error when the file cannot be written.
    void finishLastPage();

    int residentPages() const { return residentPages_; }
    void setResidentPages(int pages) { residentPages_ = std::max(0, pages); }

    void clear();
    int fontIndex(int pixels, bool bold);
    // The same encoded image gives the same index (and the same QImage).
    int imageIndex(const QByteArray& encoded);
    // Texts of a page in drawing order, one per line.
    QString pageText(int page) const;

  private:
    struct Slot {
        QSizeF size;
        std::shared_ptr<PreparedPage> resident;  // null when in the file
        qint64 offset = 0;
        qint64 length = 0;
    };

    std::vector<Slot> pages_;
    int residentPages_ = 100;
    std::unique_ptr<PageSpool> spool_;
    mutable std::shared_ptr<const PreparedPage> lastRead_;
    mutable int lastReadIndex_ = -1;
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

QFont makeFont(int pixels, bool bold);
// Error naming the font really found when it is neither Arial nor one of its
// metric twins: texts would be measured and drawn with other widths and no
// longer fit their cells as laid out.
void checkTextFont(const QFont& font = makeFont(11, false));

// The one painter routine of screen, printer and PDF. The painter's
// coordinates are units (scale it before calling).
void paintPage(QPainter& painter, const PreparedReport& report, int page);
void paintPage(QPainter& painter, const PreparedReport& report, const PreparedPage& page);

}  // namespace zx::report
