/*
 * Rebuilds the report's pages one below the other on a single worksheet, through libxlsxwriter.
 * The edges of the draw operations become grid lines: columns are shared by all pages, so they are
 * worked out in a first pass over the whole report, while rows are worked out page by page. Each
 * text then takes the cells between its edges, merged if several, and images float above them. The
 * file is complete only once the workbook has been closed, which write() does last.
 */
#include "platform/report/xlsx_export.h"

#include <xlsxwriter.h>

#include <QBuffer>
#include <QHash>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/runtime/exceptions.h"

namespace zx::report {

namespace {

// Edges closer than this (units) are one grid line.
constexpr double kSnap = 1.0;
// The sheet format holds at most this many manual page breaks.
constexpr size_t kMaxPageBreaks = 1023;

// Compares with the last line kept, not with the previous edge, so a row of close edges cannot
// drift into one line: 0, 0.6, 20, 20.9, 21.5 give 0, 20, 21.5.
std::vector<double> gridLines(std::vector<double> edges) {
    std::sort(edges.begin(), edges.end());
    std::vector<double> lines;
    for (double e : edges) {
        if (lines.empty() || e - lines.back() > kSnap)
            lines.push_back(e);
    }
    return lines;
}

int nearestLine(const std::vector<double>& lines, double value) {
    auto it = std::lower_bound(lines.begin(), lines.end(), value);
    if (it == lines.end())
        return int(lines.size()) - 1;
    if (it != lines.begin() && value - *(it - 1) < *it - value)
        --it;
    return int(it - lines.begin());
}

// Sheet rows and columns, both ends included.
struct Range {
    int row0, col0, row1, col1;
};

class SheetWriter {
  public:
    SheetWriter(const PreparedReport& report, const QString& path) : report_(report), path_(path) {
        const QByteArray file = path.toLocal8Bit();
        workbook_ = workbook_new(file.constData());
        if (!workbook_)
            fail();
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
    }

    // Finds a workbook only if write() was left by an exception before its own close;
    // workbook_close also frees the memory.
    ~SheetWriter() {
        if (workbook_)
            workbook_close(workbook_);
    }

    void write() {
        // The 0 starts the first column at the page's left edge; the page widths added below carry
        // the grid to the right edge.
        std::vector<double> xs{0};
        for (int i = 0; i < report_.pageCount(); ++i) {
            for (const DrawOp& op : report_.page(i)->ops) {
                xs.push_back(op.rect.left());
                xs.push_back(op.rect.right());
            }
            xs.push_back(report_.pageSize(i).width());
        }
        columns_ = gridLines(std::move(xs));
        // There is one column fewer than lines, each as wide as the gap to the next line, with one
        // unit as one pixel.
        for (size_t c = 0; c + 1 < columns_.size(); ++c)
            worksheet_set_column_pixels(sheet_, lxw_col_t(c), lxw_col_t(c),
                                        uint32_t(std::max(1.0, columns_[c + 1] - columns_[c])),
                                        nullptr);
        worksheet_set_margins(sheet_, 0, 0, 0, 0);
        worksheet_gridlines(sheet_, LXW_HIDE_ALL_GRIDLINES);

        int rowBase = 0;
        for (int i = 0; i < report_.pageCount(); ++i) {
            // rowBase is 0 only for the first page, as writePage returns at least 1. Pages beyond
            // the limit are still written, just without a break before them.
            if (rowBase > 0 && breaks_.size() < kMaxPageBreaks)
                breaks_.push_back(lxw_row_t(rowBase));
            rowBase += writePage(*report_.page(i), rowBase);
        }
        if (!breaks_.empty()) {
            // The library reads the array up to a 0, so the list must end with one.
            breaks_.push_back(0);
            worksheet_set_h_pagebreaks(sheet_, breaks_.data());
        }
        lxw_workbook* workbook = workbook_;
        // Cleared before closing, because workbook_close frees the workbook even when it fails;
        // otherwise the exception thrown below would make the destructor close it a second time.
        workbook_ = nullptr;
        lxw_error error = workbook_close(workbook);
        if (error != LXW_NO_ERROR)
            fail(QString::fromUtf8(lxw_strerror(error)));
    }

  private:
    [[noreturn]] void fail(const QString& reason = {}) const {
        QString message = QStringLiteral("No se puede escribir el archivo %1").arg(path_);
        if (!reason.isEmpty())
            message += QStringLiteral(": ") + reason;
        throw Error(message);
    }

    // The right and bottom lines belong to the next cell, hence the - 1: with columns at 0, 20,
    // 50, 90 a rectangle from 20 to 90 covers columns 1 and 2. One too thin to span a gap still
    // gets one cell through std::max. Rows are looked up within the page and then shifted by
    // rowBase.
    Range rangeOf(const QRectF& r, const std::vector<double>& rows, int rowBase) const {
        Range range;
        range.col0 = nearestLine(columns_, r.left());
        range.col1 = std::max(range.col0, nearestLine(columns_, r.right()) - 1);
        range.row0 = nearestLine(rows, r.top());
        range.row1 = std::max(range.row0, nearestLine(rows, r.bottom()) - 1);
        range.row0 += rowBase;
        range.row1 += rowBase;
        return range;
    }

    lxw_format* format(const DrawOp& op) {
        // Packs all that the format depends on: the frame in bits 0 to 4, wrap in bit 5, vertical
        // alignment from 6, horizontal from 8, the font from 12. A new property needs bits of its
        // own here, or cells that differ in it would share a format.
        const int key = (op.font << 12) | (int(op.hAlign) << 8) | (int(op.vAlign) << 6) |
                        (op.wrap ? 1 << 5 : 0) | op.frame;
        auto it = formats_.constFind(key);
        if (it != formats_.constEnd())
            return it.value();
        lxw_format* f = workbook_add_format(workbook_);
        const QFont& font = report_.fonts[op.font];
        format_set_font_name(f, "Arial");
        // Pixels to points at 96 an inch: 16 pixels are 12 points.
        format_set_font_size(f, font.pixelSize() * 0.75);
        if (font.bold())
            format_set_bold(f);
        switch (op.hAlign) {
            case HAlign::Left:
                format_set_align(f, LXW_ALIGN_LEFT);
                break;
            case HAlign::Right:
                format_set_align(f, LXW_ALIGN_RIGHT);
                break;
            case HAlign::Center:
                format_set_align(f, LXW_ALIGN_CENTER);
                break;
            case HAlign::Justify:
                format_set_align(f, LXW_ALIGN_JUSTIFY);
                break;
        }
        // A second call for the other axis: format_set_align takes one alignment at a time and
        // keeps horizontal and vertical apart.
        switch (op.vAlign) {
            case VAlign::Top:
                format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
                break;
            case VAlign::Center:
                format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
                break;
            case VAlign::Bottom:
                format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM);
                break;
        }
        if (op.wrap)
            format_set_text_wrap(f);
        if (op.frame & FrameLeft)
            format_set_left(f, LXW_BORDER_THIN);
        if (op.frame & FrameRight)
            format_set_right(f, LXW_BORDER_THIN);
        if (op.frame & FrameTop)
            format_set_top(f, LXW_BORDER_THIN);
        if (op.frame & FrameBottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        formats_.insert(key, f);
        return f;
    }

    // Takes all cells of the range or none: the first loop only tests, so a refused range leaves
    // no marks. Merged ranges may not overlap in a sheet, so the first operation to claim a cell
    // keeps it and a later one that touches it is not written.
    bool claim(std::vector<std::vector<bool>>& used, const Range& r, int rowBase) {
        for (int row = r.row0; row <= r.row1; ++row)
            for (int col = r.col0; col <= r.col1; ++col)
                if (used[row - rowBase][col])
                    return false;
        for (int row = r.row0; row <= r.row1; ++row)
            for (int col = r.col0; col <= r.col1; ++col)
                used[row - rowBase][col] = true;
        return true;
    }

    void writeCell(const DrawOp& op, const Range& r) {
        const QByteArray text = op.text.toUtf8();
        lxw_format* f = format(op);
        // The library refuses to merge a single cell, so that case is written directly. Both ways
        // store a string, so a code such as 00123 keeps its zeros.
        if (r.row0 == r.row1 && r.col0 == r.col1)
            worksheet_write_string(sheet_, lxw_row_t(r.row0), lxw_col_t(r.col0), text.constData(),
                                   f);
        else
            worksheet_merge_range(sheet_, lxw_row_t(r.row0), lxw_col_t(r.col0), lxw_row_t(r.row1),
                                  lxw_col_t(r.col1), text.constData(), f);
    }

    const QByteArray& png(int image) {
        auto it = pngs_.find(image);
        if (it != pngs_.end())
            return it->second;
        // A copy, so that setting the resolution leaves the report's own image unchanged. The
        // resolution must be 96 dpi because the library sizes a picture by it, and the scales in
        // writePage count one image pixel as one unit.
        QImage picture = report_.images[image];
        picture.setDotsPerMeterX(3780);  // 96 dpi
        picture.setDotsPerMeterY(3780);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return pngs_.emplace(image, bytes).first->second;
    }

    // Writes one page from row rowBase on and returns how many rows it took, which is where the
    // next page starts. Line operations add their edges to the grid but draw nothing.
    int writePage(const PreparedPage& page, int rowBase) {
        std::vector<double> ys{0};
        for (const DrawOp& op : page.ops) {
            ys.push_back(op.rect.top());
            ys.push_back(op.rect.bottom());
        }
        // The page's height is not among the edges, so the rows end at the lowest operation and
        // empty space below it takes none.
        const std::vector<double> rows = gridLines(std::move(ys));
        for (size_t r = 0; r + 1 < rows.size(); ++r)
            worksheet_set_row_pixels(sheet_, lxw_row_t(rowBase + r),
                                     uint32_t(std::max(1.0, rows[r + 1] - rows[r])), nullptr);
        // Sized by lines, one more than there are cells each way, so that a rectangle starting on
        // the last line still has a valid index.
        std::vector<std::vector<bool>> used(rows.size(), std::vector<bool>(columns_.size(), false));
        // Texts first; empty framed boxes take what is left, so that a box
        // drawn around texts does not swallow them.
        for (int pass = 0; pass < 2; ++pass) {
            for (const DrawOp& op : page.ops) {
                if (op.kind != DrawOp::Kind::Text || op.text.isEmpty() != (pass == 1))
                    continue;
                Range r = rangeOf(op.rect, rows, rowBase);
                if (claim(used, r, rowBase))
                    writeCell(op, r);
            }
        }
        // Images claim no cells: they lie above the grid and may cover texts.
        for (const DrawOp& op : page.ops) {
            if (op.kind != DrawOp::Kind::Image)
                continue;
            Range r = rangeOf(op.rect, rows, rowBase);
            const QByteArray& bytes = png(op.image);
            const QImage& image = report_.images[op.image];
            lxw_image_options options{};
            // Offsets are measured from the corner of the cell the image is anchored to: an image
            // at 25 in a column that starts at 20 is moved by 5. The row index has to be taken
            // back to the page's own rows first.
            options.x_offset = int32_t(op.rect.left() - columns_[r.col0]);
            options.y_offset = int32_t(op.rect.top() - rows[r.row0 - rowBase]);
            // The scale is the wanted size over the pixel size: 400 pixels shown 200 units wide
            // give 0.5. An image without pixels divides by 1.
            options.x_scale = op.rect.width() / std::max(1, image.width());
            options.y_scale = op.rect.height() / std::max(1, image.height());
            worksheet_insert_image_buffer_opt(
                sheet_, lxw_row_t(r.row0), lxw_col_t(r.col0),
                reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()),
                &options);
        }
        return std::max(1, int(rows.size()) - 1);
    }

    const PreparedReport& report_;
    QString path_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::vector<double> columns_;
    std::vector<lxw_row_t> breaks_;
    QHash<int, lxw_format*> formats_;
    std::map<int, QByteArray> pngs_;
};

}  // namespace

// Refuses an empty report before a workbook is created. Failures to create or to save the file
// surface as Error with the path, the latter with the library's reason too.
void exportXlsx(const PreparedReport& report, const QString& path) {
    if (report.isEmpty())
        throw Error(QStringLiteral("El informe no tiene páginas"));
    SheetWriter(report, path).write();
}

}  // namespace zx::report
