#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/units.h"

namespace zx::report {

class Band;

// Everything a layout names: bands, cells and the page carry a name by which
// the script finds them.
class ReportObject {
  public:
    explicit ReportObject(QString name) : name_(std::move(name)) {}
    virtual ~ReportObject() = default;
    ReportObject(const ReportObject&) = delete;
    ReportObject& operator=(const ReportObject&) = delete;

    const QString& name() const { return name_; }

  private:
    QString name_;
};

enum FrameSide : unsigned {
    FrameNone = 0,
    FrameLeft = 1,
    FrameRight = 2,
    FrameTop = 4,
    FrameBottom = 8
};
constexpr unsigned FrameAll = FrameLeft | FrameRight | FrameTop | FrameBottom;

enum class HAlign { Left, Right, Center, Justify };
enum class VAlign { Top, Center, Bottom };

// How a cell moves when a growing cell above it gets taller: always by the
// growth, only when the grown cell now reaches into it, or never.
enum class ShiftMode { Always, WhenOverlapped, Never };

// Cell geometry is kept in the engine's unit (1/96 inch) relative to its
// band; layouts give millimetres.
class Cell : public ReportObject {
  public:
    enum class Kind { Memo, Picture, Line };

    Cell(Kind kind, QString name, QRectF units)
        : ReportObject(std::move(name)), kind_(kind), rect_(units) {}

    Kind kind() const { return kind_; }
    Band* band() const { return band_; }

    QRectF rect() const { return rect_; }
    double left() const { return rect_.left(); }
    double top() const { return rect_.top(); }
    double width() const { return rect_.width(); }
    double height() const { return rect_.height(); }
    void setHeight(double units) { rect_.setHeight(units); }
    void setHeightMm(double mm) { setHeight(fromMm(mm)); }
    void setTop(double units) { rect_.moveTop(units); }

    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    ShiftMode shiftMode() const { return shift_; }
    void setShiftMode(ShiftMode mode) { shift_ = mode; }

  private:
    friend class Band;
    Kind kind_;
    QRectF rect_;
    Band* band_ = nullptr;
    bool visible_ = true;
    ShiftMode shift_ = ShiftMode::Always;
};

// How a value is turned into display text: numbers through the runtime's
// printf-style ("%2.0n") or picture ("#,##0.") patterns, dates through its
// date patterns ("dd/mmm/yyyy").
struct DisplayFormat {
    enum class Kind { None, Number, Date };
    Kind kind = Kind::None;
    QString pattern;

    static DisplayFormat number(QString pattern) { return {Kind::Number, std::move(pattern)}; }
    static DisplayFormat date(QString pattern) { return {Kind::Date, std::move(pattern)}; }
};

// A text cell. Its text may hold expressions in brackets: a field of a
// dataset link ([CdsReporte."NOM_EMPR"]), a variable ([gObserva]) or a
// registered function call ([MontoEscrito(gNeto)]); or the whole cell shows
// one field.
class Memo : public Cell {
  public:
    Memo(QString name, QRectF units) : Cell(Kind::Memo, std::move(name), units) {}

    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    bool expressionsAllowed() const { return expressions_; }
    void setExpressionsAllowed(bool on) { expressions_ = on; }

    // Shows one field of a dataset link instead of the text.
    void setDataField(const QString& link, const QString& field) {
        link_ = link;
        field_ = field;
    }
    const QString& dataLink() const { return link_; }
    const QString& dataField() const { return field_; }

    // Font size in points as the layouts give it; the engine draws with the
    // height in units it stands for (8 pt is 11 units).
    void setFont(double points, bool bold = false);
    int fontPixels() const { return fontPixels_; }
    bool bold() const { return bold_; }

    void setAlignment(HAlign h, VAlign v = VAlign::Top) {
        hAlign_ = h;
        vAlign_ = v;
    }
    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }

    void setFrame(unsigned sides) { frame_ = sides; }
    unsigned frame() const { return frame_; }

    // A growing cell becomes as tall as its text needs; a fixed one cuts the
    // text off at its edges.
    void setStretch(bool on) { stretch_ = on; }
    bool stretch() const { return stretch_; }
    void setWordWrap(bool on) { wordWrap_ = on; }
    bool wordWrap() const { return wordWrap_; }

    void setDisplayFormat(DisplayFormat format) { format_ = std::move(format); }
    const DisplayFormat& displayFormat() const { return format_; }

  private:
    QString text_;
    bool expressions_ = true;
    QString link_;
    QString field_;
    int fontPixels_ = 13;
    bool bold_ = false;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    unsigned frame_ = FrameNone;
    bool stretch_ = false;
    bool wordWrap_ = true;
    DisplayFormat format_;
};

// An image from a blob field (or a fixed image), fitted into the cell keeping
// its proportions and centred.
class Picture : public Cell {
  public:
    Picture(QString name, QRectF units) : Cell(Kind::Picture, std::move(name), units) {}

    void setDataField(const QString& link, const QString& field) {
        link_ = link;
        field_ = field;
    }
    const QString& dataLink() const { return link_; }
    const QString& dataField() const { return field_; }
    void setImage(const QByteArray& encoded) { image_ = encoded; }
    const QByteArray& image() const { return image_; }

  private:
    QString link_;
    QString field_;
    QByteArray image_;
};

// A thin black line from the cell's top-left corner to its bottom-right one
// (a horizontal line has height 0).
class Line : public Cell {
  public:
    Line(QString name, QRectF units) : Cell(Kind::Line, std::move(name), units) {}
};

enum class BandKind { MasterData, DetailData, Header, Footer, GroupHeader, GroupFooter, Child };

class Band : public ReportObject {
  public:
    Band(BandKind kind, QString name) : ReportObject(std::move(name)), kind_(kind) {}

    BandKind kind() const { return kind_; }
    bool isDataBand() const {
        return kind_ == BandKind::MasterData || kind_ == BandKind::DetailData;
    }

    double height() const { return height_; }
    void setHeight(double units) { height_ = units; }
    void setHeightMm(double mm) { height_ = fromMm(mm); }
    // A growing band becomes as tall as its tallest cell.
    bool stretch() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }
    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    bool startNewPage() const { return startNewPage_; }
    void setStartNewPage(bool on) { startNewPage_ = on; }

    // The child prints directly under this band, while visible; scripts may
    // give a band another child while the report runs.
    Band* child() const { return child_; }
    void setChild(Band* child) { child_ = child; }

    // Data bands: the dataset link the band passes over, the master band it
    // repeats under, its header and footer and its groups (outermost first).
    const QString& dataLink() const { return link_; }
    void setDataLink(const QString& link) { link_ = link; }
    Band* master() const { return master_; }
    void setMaster(Band* master) { master_ = master; }
    Band* header() const { return header_; }
    void setHeader(Band* header) { header_ = header; }
    Band* footer() const { return footer_; }
    void setFooter(Band* footer) { footer_ = footer; }
    const std::vector<Band*>& groups() const { return groups_; }
    void addGroup(Band* groupHeader) { groups_.push_back(groupHeader); }

    // Group headers: the condition whose change starts a group (an
    // expression without brackets, CdsReporte."COD_EMPL") and its footer.
    const QString& condition() const { return condition_; }
    void setCondition(const QString& expression) { condition_ = expression; }
    Band* groupFooter() const { return groupFooter_; }
    void setGroupFooter(Band* footer) { groupFooter_ = footer; }

    // Event names, bound to handlers on the report.
    const QString& onBeforePrint() const { return beforePrint_; }
    void setOnBeforePrint(const QString& event) { beforePrint_ = event; }
    const QString& onAfterPrint() const { return afterPrint_; }
    void setOnAfterPrint(const QString& event) { afterPrint_ = event; }

    // Cells; positions in millimetres from the band's top-left corner.
    Memo& addMemo(const QString& name, double leftMm, double topMm, double widthMm,
                  double heightMm);
    Picture& addPicture(const QString& name, double leftMm, double topMm, double widthMm,
                        double heightMm);
    Line& addLine(const QString& name, double leftMm, double topMm, double widthMm,
                  double heightMm = 0);
    const std::vector<std::unique_ptr<Cell>>& cells() const { return cells_; }

    // While a data band runs: the record number within the current pass
    // (1-based) and whether no record of the pass follows the current one
    // (so also true for its footers, once the pass has ended).
    int line() const { return line_; }
    bool isLastRecord() const { return last_; }

  private:
    friend class Engine;
    Cell& adopt(std::unique_ptr<Cell> cell);

    BandKind kind_;
    double height_ = 0;
    bool stretch_ = false;
    bool visible_ = true;
    bool startNewPage_ = false;
    Band* child_ = nullptr;
    QString link_;
    Band* master_ = nullptr;
    Band* header_ = nullptr;
    Band* footer_ = nullptr;
    std::vector<Band*> groups_;
    QString condition_;
    Band* groupFooter_ = nullptr;
    QString beforePrint_;
    QString afterPrint_;
    std::vector<std::unique_ptr<Cell>> cells_;
    int line_ = 0;
    bool last_ = false;
};

}  // namespace zx::report
