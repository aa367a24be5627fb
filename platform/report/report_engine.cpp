/*
 * Passes data bands over their datasets and turns each printed band into draw operations on the
 * prepared pages. run() starts the bands without a master, runDataBand() handles records, groups
 * and details, and printBand() runs the events, lays out the cells and breaks pages. Events can
 * come back into printBand() through showBand(), so y_, pageHasContent_ and depth_ are shared by
 * nested calls. Cells stay in band coordinates until printBand() adds the page position.
 */
#include "platform/report/report_engine.h"

#include <algorithm>

#include "platform/data/dataset.h"
#include "platform/report/expression.h"
#include "platform/report/text_layout.h"
#include "platform/runtime/exceptions.h"

namespace zx::report {

namespace {

// Bands that show each other from their events, or children that lead back
// to their parent, would never end.
constexpr int kMaxBandDepth = 64;

bool overlapsHorizontally(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() - 0.01 && b.left() < a.right() - 0.01;
}

Field& linkedField(const Report& report, const QString& link, const QString& name) {
    Dataset* dataset = report.datasetLink(link);
    Field* field = dataset ? dataset->findField(name) : nullptr;
    if (!field)
        throw Error(QStringLiteral("Campo no encontrado: %1.\"%2\"").arg(link, name));
    return *field;
}

}  // namespace

// Margins are read once here, so an event that changes them does not affect the current run.
// Detail bands are filed under their master in layout order, which is the order they run in.
Engine::Engine(Report& report) : report_(report), out_(*report.prepared_) {
    const Page& page = report_.page();
    left_ = fromMm(page.leftMarginMm());
    top_ = fromMm(page.topMarginMm());
    bottom_ = fromMm(page.paperMm().height() - page.bottomMarginMm());
    for (const auto& band : page.bands()) {
        if (band->isDataBand() && band->master())
            details_[band->master()].push_back(band.get());
    }
}

void Engine::checkEvents() const {
    auto check = [this](const QString& event) {
        if (!event.isEmpty() && !report_.events_.count(event))
            throw Error(QStringLiteral("El evento %1 no tiene procedimiento").arg(event));
    };
    check(report_.page().onBeforePrint());
    for (const auto& band : report_.page().bands()) {
        check(band->onBeforePrint());
        check(band->onAfterPrint());
    }
}

void Engine::run() {
    checkEvents();
    // The first page must exist before the page's event, whose handler may already show a band.
    // newPage() itself raises no event, so that handler runs once per run, not once per page.
    newPage();
    report_.runEvent(report_.page().onBeforePrint(), report_.page_);
    for (const auto& band : report_.page().bands()) {
        if (band->isDataBand() && !band->master())
            runDataBand(*band);
    }
    out_.finishLastPage();
}

void Engine::newPage() {
    const QSizeF paper = report_.page().paperMm();
    out_.addPage(QSizeF(fromMm(paper.width()), fromMm(paper.height())));
    y_ = top_;
    pageHasContent_ = false;
}

// Makes one pass over the band's dataset, from the first record each time, as a detail band needs
// under each master record. Groups open outermost first, then the header prints; each record is
// followed by its detail bands. An empty dataset prints nothing, not even header or footer.
void Engine::runDataBand(Band& band) {
    Dataset* dataset = report_.datasetLink(band.dataLink());
    if (!dataset)
        throw Error(
            QStringLiteral("La banda %1 no tiene conjunto de datos válido").arg(band.name()));
    if (!dataset->active())
        dataset->open();
    dataset->first();
    if (dataset->eof())
        return;

    const std::vector<Band*>& groups = band.groups();
    std::vector<Value> keys(groups.size());
    auto key = [this](const Band* group) {
        return group->condition().isEmpty() ? Value()
                                            : evaluateExpression(report_, group->condition());
    };
    for (size_t i = 0; i < groups.size(); ++i) {
        keys[i] = key(groups[i]);
        printBand(*groups[i]);
    }
    if (band.header())
        printBand(*band.header());

    int line = 0;
    auto detailsIt = details_.find(&band);
    for (;;) {
        band.line_ = ++line;
        band.last_ = dataset->recNo() >= dataset->recordCount();
        printBand(band);
        if (detailsIt != details_.end()) {
            for (Band* detail : detailsIt->second)
                runDataBand(*detail);
        }
        dataset->next();
        if (dataset->eof())
            break;
        // The first group whose key changed closes and reopens together with the groups inside it,
        // even where their own keys stayed equal. With groups A, B, C and a change in B, changed
        // is 1: footers print C, B, then headers B, C.
        size_t changed = groups.size();
        for (size_t i = 0; i < groups.size(); ++i) {
            if (!key(groups[i]).equals(keys[i])) {
                changed = i;
                break;
            }
        }
        if (changed < groups.size()) {
            for (size_t i = groups.size(); i-- > changed;) {
                if (groups[i]->groupFooter())
                    printBand(*groups[i]->groupFooter());
            }
            for (size_t i = changed; i < groups.size(); ++i) {
                keys[i] = key(groups[i]);
                printBand(*groups[i]);
            }
        }
    }
    band.last_ = true;  // footers see that no record follows
    if (band.footer())
        printBand(*band.footer());
    for (size_t i = groups.size(); i-- > 0;) {
        if (groups[i]->groupFooter())
            printBand(*groups[i]->groupFooter());
    }
}

// Metrics are built once per font index. The reference holds only until a call with a higher index
// enlarges the vector, which may move the entries.
const QFontMetricsF& Engine::metrics(int font) {
    if (size_t(font) >= metrics_.size())
        metrics_.resize(font + 1);
    if (!metrics_[font])
        metrics_[font].emplace(out_.fonts[font]);
    return *metrics_[font];
}

void Engine::placeMemo(Memo& memo, Placed& p) {
    if (!memo.dataField().isEmpty()) {
        const Field& field = linkedField(report_, memo.dataLink(), memo.dataField());
        p.text = memo.displayFormat().kind == DisplayFormat::Kind::None
                     ? field.displayText()
                     : formatValue(field.value(), memo.displayFormat());
    } else if (memo.expressionsAllowed()) {
        p.text = expandText(report_, memo.text(), memo.displayFormat());
    } else {
        p.text = memo.text();
    }
    // Pad blanks of fixed-length values do not count where the text stands.
    p.text = withoutEdgeBlanks(p.text);
    p.font = out_.fontIndex(memo.fontPixels(), memo.bold());
    p.vAlign = memo.vAlign();
    if (p.text.isEmpty())
        return;
    const QFontMetricsF& fm = metrics(p.font);
    const double lineHeight = fm.ascent() + fm.descent();
    const QFont& font = out_.fonts[p.font];
    const double innerWidth = textArea(p.rect).width();
    // A text longer than a line could hold is never measured whole.
    const bool oneLine = !p.text.contains(QLatin1Char('\n')) &&
                         p.text.size() <= charactersPerLineAtMost(font, innerWidth);
    const double advance = oneLine ? fm.horizontalAdvance(p.text) : 0;
    if (oneLine && advance <= innerWidth &&
        (memo.stretch() || lineHeight <= p.rect.height() + 0.01)) {
        if (memo.stretch())
            p.rect.setHeight(std::max(p.rect.height(), lineHeight + 2 * kTextGapY));
        // One line that fits is placed here once, as the painters' text
        // layout would place it, so that painting needs no layout.
        double x = kTextGapX;
        // With an inner width of 100 and a text 40 wide, right alignment adds 60 and centring 30;
        // Justify leaves a single line at the left.
        if (memo.hAlign() == HAlign::Right)
            x += innerWidth - advance;
        else if (memo.hAlign() == HAlign::Center)
            x += (innerWidth - advance) / 2;
        // y is the baseline, hence the ascent. Both coordinates count from the cell's corner, so
        // shifting the cell later does not change them.
        const double y =
            textTop(memo.vAlign(), p.rect.height(), kTextGapY, lineHeight) + fm.ascent();
        p.direct = true;
        p.textOrigin = QPointF(x, y);
        return;
    }
    // A growing cell is limited to the lines that fit between the page margins, because a band is
    // not split over pages.
    const int maxLines = memo.stretch() ? linesThatFit(bottom_ - top_ - 2 * kTextGapY, lineHeight)
                                        : linesThatFit(p.rect.height(), lineHeight);
    QTextLayout layout;
    const CellText laid =
        layoutCellText(layout, p.text, font, innerWidth, memo.hAlign(), memo.wordWrap(), maxLines);
    const double textHeight = laid.lines * lineHeight;
    if (memo.stretch())
        p.rect.setHeight(std::max(p.rect.height(), textHeight + 2 * kTextGapY));
    // Only a text that fits whole is aligned vertically; any other starts at
    // the top, so that no line is cut across.
    if (!laid.complete || textHeight > p.rect.height() + 0.01)
        p.vAlign = VAlign::Top;
    p.text = laid.shown;
    p.clip = laid.overflows;
    p.continued = !laid.complete;
}

void Engine::placePicture(Picture& picture, Placed& p) {
    QByteArray data = picture.image();
    // A linked field replaces the fixed image even when it is null. Without data p.image stays -1,
    // which printBand() takes as nothing to draw.
    if (!picture.dataField().isEmpty()) {
        const Field& field = linkedField(report_, picture.dataLink(), picture.dataField());
        data = field.isNull() ? QByteArray() : field.asBytes();
    }
    if (!data.isEmpty())
        p.image = out_.imageIndex(data);
}

// Returns the band's final height and fills placed in the cells' own order, which is also the
// drawing order. Sizes come first and shifts second, since a shift depends on how far the cells
// above have grown.
double Engine::layoutCells(Band& band, std::vector<Placed>& placed) {
    for (const auto& cell : band.cells()) {
        if (!cell->visible())
            continue;
        Placed p;
        p.cell = cell.get();
        p.rect = cell->rect();
        if (cell->kind() == Cell::Kind::Memo)
            placeMemo(static_cast<Memo&>(*cell), p);
        else if (cell->kind() == Cell::Kind::Picture)
            placePicture(static_cast<Picture&>(*cell), p);
        placed.push_back(std::move(p));
    }
    // Cells below a grown cell move down, top to bottom.
    std::vector<size_t> order(placed.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return placed[a].cell->top() < placed[b].cell->top();
    });
    for (size_t k = 0; k < order.size(); ++k) {
        Placed& c = placed[order[k]];
        const QRectF design = c.cell->rect();
        if (c.cell->shiftMode() == ShiftMode::Never)
            continue;
        double shift = 0;
        for (size_t j = 0; j < k; ++j) {
            const Placed& a = placed[order[j]];
            const QRectF above = a.cell->rect();
            if (above.bottom() > design.top() + 0.01 || !overlapsHorizontally(above, design))
                continue;
            // Includes the upper cell's own shift, so the largest growth is taken and not a sum.
            // A, designed from 0 to 20, grows to 30; B, from 20 to 40, grows by 5 and moves by 10,
            // ending at 55; C at 40 then moves by 15.
            double growth = a.rect.bottom() - above.bottom();
            if (growth <= 0)
                continue;
            // An upper cell designed to end at 20 and grown to 45 leaves a cell at 50 in place;
            // grown to 60, it moves that cell by the full 40, to 90.
            if (c.cell->shiftMode() == ShiftMode::WhenOverlapped &&
                a.rect.bottom() <= design.top() + 0.01)
                continue;
            shift = std::max(shift, growth);
        }
        c.rect.translate(0, shift);
    }
    double height = band.height();
    if (band.stretch()) {
        for (const Placed& p : placed)
            height = std::max(height, p.rect.bottom());
    }
    return height;
}

void Engine::printBand(Band& band) {
    // A band hidden from the start is skipped with its events and its child, so its own
    // before-print event cannot make it visible.
    if (!band.visible())
        return;
    if (++depth_ > kMaxBandDepth) {
        depth_ = 0;
        throw Error(QStringLiteral("La banda %1 se imprime a sí misma sin fin").arg(band.name()));
    }
    report_.runEvent(band.onBeforePrint(), band);
    if (!band.visible()) {
        --depth_;
        return;
    }
    std::vector<Placed> placed;
    placed.reserve(band.cells().size());
    const double height = layoutCells(band, placed);

    // The height must be known first, as a band moves whole to the next page. With bottom_ at 1000
    // and y_ at 960, a height of 50 breaks and 40 stays. pageHasContent_ prevents blank pages: on
    // an untouched page even a band that is too tall prints where it is.
    if (pageHasContent_ && (band.startNewPage() || y_ + height > bottom_ + 0.01))
        newPage();
    PreparedPage& page = out_.lastPage();
    const QPointF origin(left_, y_);
    for (Placed& p : placed) {
        DrawOp op;
        op.rect = p.rect.translated(origin);
        switch (p.cell->kind()) {
            case Cell::Kind::Memo: {
                const Memo& memo = static_cast<const Memo&>(*p.cell);
                op.kind = DrawOp::Kind::Text;
                op.hAlign = memo.hAlign();
                op.vAlign = p.vAlign;
                op.wrap = memo.wordWrap();
                op.clip = p.clip;
                op.direct = p.direct;
                op.continued = p.continued;
                op.textOrigin = p.textOrigin;
                op.frame = quint8(memo.frame());
                op.font = quint16(p.font);
                op.text = std::move(p.text);
                if (op.text.isEmpty() && op.frame == 0)
                    continue;
                break;
            }
            case Cell::Kind::Picture: {
                if (p.image < 0)
                    continue;
                const QSizeF size = out_.images[p.image].size();
                // A 200 by 100 image in an 80 by 80 cell becomes 80 by 40, and centring puts it 20
                // below the cell's top.
                QSizeF fitted = size.scaled(op.rect.size(), Qt::KeepAspectRatio);
                QRectF box(QPointF(), fitted);
                box.moveCenter(op.rect.center());
                op.kind = DrawOp::Kind::Image;
                op.rect = box;
                op.image = p.image;
                break;
            }
            case Cell::Kind::Line:
                op.kind = DrawOp::Kind::Line;
                break;
        }
        page.ops.push_back(std::move(op));
    }
    page.bands.push_back({band.name(), y_, height});
    // y_ moves on before the after-print event, so a band shown by its handler lands below this
    // one. page is not used after that event, which may add pages.
    y_ += height;
    if (height > 0)
        pageHasContent_ = true;

    report_.runEvent(band.onAfterPrint(), band);
    // The child is read now: the after-print event may have given it.
    if (Band* child = band.child(); child && child->visible())
        printBand(*child);
    --depth_;
}

}  // namespace zx::report
