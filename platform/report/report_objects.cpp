/*
 * Creates a band's cells from millimetre positions, converting them to engine units and handing
 * each new cell to adopt(), which makes the band its owner.
 */
#include "platform/report/report_objects.h"

namespace zx::report {

void Memo::setFont(double points, bool bold) {
    fontPixels_ = pointsToPixels(points);
    bold_ = bold;
}

// The cell lives on the heap, so the returned reference stays valid while cells_ grows. Cells are
// laid out and drawn in the order they are adopted.
Cell& Band::adopt(std::unique_ptr<Cell> cell) {
    cell->band_ = this;
    cells_.push_back(std::move(cell));
    return *cells_.back();
}

Memo& Band::addMemo(const QString& name, double leftMm, double topMm, double widthMm,
                    double heightMm) {
    QRectF r(fromMm(leftMm), fromMm(topMm), fromMm(widthMm), fromMm(heightMm));
    // The downcast holds because the adopted object was made as a Memo in the same expression.
    return static_cast<Memo&>(adopt(std::make_unique<Memo>(name, r)));
}

Picture& Band::addPicture(const QString& name, double leftMm, double topMm, double widthMm,
                          double heightMm) {
    QRectF r(fromMm(leftMm), fromMm(topMm), fromMm(widthMm), fromMm(heightMm));
    return static_cast<Picture&>(adopt(std::make_unique<Picture>(name, r)));
}

Line& Band::addLine(const QString& name, double leftMm, double topMm, double widthMm,
                    double heightMm) {
    QRectF r(fromMm(leftMm), fromMm(topMm), fromMm(widthMm), fromMm(heightMm));
    return static_cast<Line&>(adopt(std::make_unique<Line>(name, r)));
}

}  // namespace zx::report
