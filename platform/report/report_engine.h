#pragma once

#include <QFontMetricsF>
#include <map>
#include <optional>
#include <vector>

#include "platform/report/report.h"

namespace zx::report {

// One run of a report: passes the data bands over their datasets, runs the
// events and lays the bands out on pages. Texts follow one rule, stated in
// full in platform/report/text_layout.h: no half lines, ever. A text whose
// lines do not all fit its cell is laid out from the cell's top and shows
// only the lines that fit whole (a cell of one line its first line whole);
// vertical centring applies to texts that fit; blanks at a text's ends do
// not count when it is aligned.
class Engine {
  public:
    explicit Engine(Report& report);

    void run();
    void showBand(Band& band) { printBand(band); }
    int pageNo() const { return out_.pageCount(); }

  private:
    struct Placed {
        Cell* cell = nullptr;
        QRectF rect;  // in band coordinates, after growing and shifting
        QString text;
        bool clip = false;
        bool direct = false;
        bool continued = false;
        VAlign vAlign = VAlign::Top;
        QPointF textOrigin;
        int font = 0;
        int image = -1;
    };

    void checkEvents() const;
    void newPage();
    void runDataBand(Band& band);
    void printBand(Band& band);
    double layoutCells(Band& band, std::vector<Placed>& placed);
    void placeMemo(Memo& memo, Placed& p);
    void placePicture(Picture& picture, Placed& p);
    const QFontMetricsF& metrics(int font);

    Report& report_;
    PreparedReport& out_;
    std::map<const Band*, std::vector<Band*>> details_;
    std::vector<std::optional<QFontMetricsF>> metrics_;
    double left_ = 0, top_ = 0, bottom_ = 0;
    double y_ = 0;
    bool pageHasContent_ = false;
    int depth_ = 0;
};

}  // namespace zx::report
