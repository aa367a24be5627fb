// Every cell of both slip layouts where the prepared pages draw it: place,
// size, font, alignment and frame sides, against the layouts' geometry as
// the pay-slip office laid it out. A moved cell, a lost frame or a lost bold
// face shows here.

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "tests/payslip/layout_fixture.h"

namespace {

using payslip::test::FixturePayroll;
using payslip::test::LayoutFixture;
using zx::report::DrawOp;
using zx::report::HAlign;
using zx::report::PreparedPage;
using zx::report::PreparedReport;
using zx::report::PrintedBand;
using zx::report::toMm;
using zx::report::VAlign;

// Frame sides are bits: L | R | T is a box open at the bottom, and 0 is no frame.
constexpr unsigned L = zx::report::FrameLeft;
constexpr unsigned R = zx::report::FrameRight;
constexpr unsigned T = zx::report::FrameTop;
constexpr unsigned B = zx::report::FrameBottom;
constexpr unsigned LRTB = L | R | T | B;
constexpr auto Le = HAlign::Left;
constexpr auto Ri = HAlign::Right;
constexpr auto Ce = HAlign::Center;
constexpr auto Ju = HAlign::Justify;
constexpr auto Top = VAlign::Top;
constexpr auto Mid = VAlign::Center;

// Wide enough for rounding between millimetres and report units. Tops of 7 and 7.06 mm count as
// the same place, so cells that close must differ in left edge or width, as "Neto a Pagar" and
// MmoMontoEscrito do.
constexpr double kTolMm = 0.1;
// Printed places are measured from the paper's edge and the table's from the margin, so this is
// added to each left edge. Tops need no such step, because a printed band already carries its
// place on the page.
constexpr double kLeftMarginMm = 10;

// One expected drawing operation. It is looked up by band, kind, left edge, top and width; the
// name just labels failure messages, which is why Child3 can hold two cells called "Código".
// Height, frame, font and alignment are compared afterwards, and for texts alone.
struct Cell {
    const char* band;
    const char* name;
    double left, right;  // mm from the left margin
    double top, height;  // mm from the band's top
    double pt;           // 0: an empty box, whose font nobody sees
    bool bold;
    HAlign h;
    VAlign v;
    unsigned frame;
    DrawOp::Kind kind = DrawOp::Kind::Text;
};

// The geometry of the voucher layout, with the page layout's differences.
std::vector<Cell> slipCells(bool pagina) {
    // The bank cells start at 55.74 mm, so they are 84 mm wide on the voucher layout and 73 mm on
    // the page layout. The narrower one makes a long bank name wrap, which DemoBankNames below
    // relies on.
    const double bankRight = pagina ? 128.74 : 139.74;
    const double titles = pagina ? 6 : 5;
    const double line = pagina ? 5 : 4;
    const auto image = DrawOp::Kind::Image;
    const auto rule = DrawOp::Kind::Line;
    // A side missing from a frame is often drawn by the neighbour: "Identificación" has no right
    // side because "Nombres" draws its left one at 25 mm. Changing one cell's sides here can
    // therefore call for a look at the cell beside it.
    std::vector<Cell> cells = {
        {"GrH_Empleado", "Picture1", 0, 35, 1.06, 21, 0, false, Le, Top, 0, image},
        {"GrH_Empleado", "NOM_EMPR", 35, 194, 0, 4, 9, true, Le, Top, 0},
        {"GrH_Empleado", "NIT", 35, 85, 8, 4, 8, true, Le, Mid, 0},
        {"GrH_Empleado", "Comprobante", 110.35, 161.35, 8, 4, 10, true, Le, Mid, 0},
        {"GrH_Empleado", "MmoNroComp", 164.35, 176.35, pagina ? 7.0 : 8.0, pagina ? 4.0 : 5.0, 10,
         true, Ri, Mid, 0},
        // Two lines in a cell of one: laid out from the top, first line only.
        {"GrH_Empleado", "Consignado en", 35, 55, 13.74, 4, 8, false, Le, Top, 0},
        {"GrH_Empleado", "NOM_CUEN", 55.74, bankRight, 13.74, 4, 8, false, Le, Mid, 0},
        {"GrH_Empleado", "MmoRango", 145, 194, 13.74, 4, 8, false, Le, Mid, 0},
        {"GrH_Empleado", "NOM_SUCU", 55.74, bankRight, 19.26, 4, 8, false, Le, Mid, 0},
        {"GrH_Empleado", "Cuenta No.", 145, 162, 19.26, 4, 8, false, Le, Mid, 0},
        {"GrH_Empleado", "NRO_CUEN", 163, 194, 19.26, 4, 8, false, Ri, Mid, 0},

        {"Child2", "Identificación", 0, 25, 0, 5, 8, true, Ce, Mid, L | T},
        {"Child2", "Nombres", 25, 165, 0, pagina ? 6.0 : 5.0, 8, true, Ce, Mid, L | R | T},
        {"Child2", "Sueldo Básico", 165, 195, 0, 5, 8, true, Ce, Mid, R | T},
        {"Child2", "COD_EMPL", 0, 25, 5, 5, 8, true, Ce, Mid, L | R | B},
        {"Child2", "APE_EMPL NOM_EMPL", 25, 165, 5, 5, 8, true, Ce, Mid, L | R | B},
        {"Child2", "SUE_BASI", 165, 195, 5, 5, 8, true, Ce, Mid, L | R | B},
        {"Child3", "Código", 0, 20, 0, 4, 8, true, Ce, Mid, L | T},
        {"Child3", "Cargo", 20, 100, 0, 4, 8, true, Ce, Mid, L | R | T},
        {"Child3", "Código", 100, 120, 0, 4, 8, true, Ce, Mid, R | T},
        {"Child3", "Centro de Costos", 120, 195, 0, 4, 8, true, Ce, Mid, R | T},
        {"Child4", "COD_CARG", 0, 20, 0, 4, 8, true, Ce, Mid, L | R | B},
        {"Child4", "NOM_CARG", 20, 100, 0, 4, 8, true, Ce, Mid, L | R | B},
        {"Child4", "COD_CCOS", 100, 120, 0, 4, 8, true, Ce, Mid, L | R | B},
        {"Child4", "NOM_CCOS", 120, 195, 0, 4, 8, true, Ce, Mid, L | R | B},
        {"Ch_Titulos", "DESCRIPCIÓN CONCEPTO", 0, 79, 0, titles, 8, true, Ce, Mid, L | T | B},
        {"Ch_Titulos", "IBC", 79, 104, 0, titles, 8, true, Ce, Mid, LRTB},
        {"Ch_Titulos", "CANTIDAD", 104, 120, 0, titles, 8, true, Ce, Mid, LRTB},
        {"Ch_Titulos", "DEVENGADO", 120, 145, 0, titles, 8, true, Ce, Mid, LRTB},
        {"Ch_Titulos", "DEDUCIDO", 145, 170, 0, titles, 8, true, Ce, Mid, LRTB},
        {"Ch_Titulos", "SALDOS", 170, 195, 0, titles, 8, true, Ce, Mid, LRTB},

        {"DetailData1", "NOM_CONC", 0, 79, 0, line, 8, false, Ju, Mid, L | R},
        {"DetailData1", "VAL_TOTA", 79, 104, 0, line, 8, false, Ri, Mid, L | R},
        {"DetailData1", "CAN_ACUM", 104, 120, 0, line, 8, false, Ri, Mid, L | R},
        {"DetailData1", "VAL_ACUMD", 120, 145, 0, line, 8, false, Ri, Mid, L | R},
        {"DetailData1", "VAL_ACUMC", 145, 170, 0, line, 8, false, Ri, Mid, L | R},
        {"DetailData1", "VAL_SALD", 170, 195, 0, line, 8, false, Ri, Mid, L | R},
    };
    // The filler of the slip's last voucher: 9 missing lines of 3.5 mm on
    // the voucher layout (11 lines), 35 of 17.5 units on the page layout (37).
    const double filler = pagina ? 35 * 17.5 * 25.4 / 96 : 9 * 3.5;
    // The filler comes to 31.5 mm on the voucher layout and about 162.06 mm on the page layout.
    // Four boxes are enough for six columns: the columns from 79 to 104 and from 120 to 145 get
    // both their sides from the boxes next to them.
    for (const auto& [name, left, right] :
         std::vector<std::tuple<const char*, double, double>>{{"Mm_Vacia", 0, 79},
                                                              {"Mm_Vacia2", 104, 120},
                                                              {"Mm_Vacia3", 145, 170},
                                                              {"Mm_Vacia4", 170, 195}}) {
        cells.push_back({"Ch_Vacia", name, left, right, 0, filler, 0, false, Le, Top, L | R});
    }
    // The slip footer and the blank footer share the rule and the boxes.
    for (const char* band : {"GroupFooter2", "Ch_Pie_Vacia"}) {
        // Compared as std::string, since == on two const char* would compare addresses and not
        // texts.
        const bool totals = band == std::string("GroupFooter2");
        cells.push_back({band, "rule", 0, 195, 0, 0, 0, false, Le, Top, 0, rule});
        cells.push_back({band, "FIRMA :", 0, 104, 1, 5, 8, true, Le, Mid, LRTB});
        // Runs the full width behind the net amount's cells. "Neto a Pagar" and MmoMontoEscrito
        // have no frame of their own and show inside this one, while the cell from 160 to 195
        // draws its own sides over the right end.
        cells.push_back({band, "box 0 to 195", 0, 195, 7, 8, 0, false, Le, Top, LRTB});
        if (totals) {
            cells.push_back({band, "TOTALES", 104, 120, 1, 5, 8, true, Le, Mid, LRTB});
            cells.push_back({band, "MmDevengo", 120, 145, 1, 5, 8, true, Ri, Mid, LRTB});
            cells.push_back({band, "MmDeducido", 145, 170, 1, 5, 8, true, Ri, Mid, LRTB});
            cells.push_back({band, "balance box", 170, 195, 1, 5, 0, false, Le, Top, LRTB});
            cells.push_back({band, "Neto a Pagar", 0, 20, 7, pagina ? 9.0 : 4.0, 8, true, Ju,
                             pagina ? Mid : Top, 0});
            cells.push_back({band, "MmoMontoEscrito", 20, 160, 7.06, pagina ? 8.94 : 4.0, 8, true,
                             Ju, pagina ? Mid : Top, 0});
            cells.push_back({band, "MmNeto", 160, 195, 7, 8, 8, true, Ce, Mid, LRTB});
        } else {
            for (const auto& [left, right] : std::vector<std::pair<double, double>>{
                     {104, 120}, {120, 145}, {145, 170}, {170, 195}}) {
                // The blank footer keeps the edges of the totals' boxes, 104 to 195 mm, but with
                // no text in them; pt 0 makes the test insist on that.
                cells.push_back({band, "empty box", left, right, 1, 5, 0, false, Le, Top, LRTB});
            }
            cells.push_back({band, "empty box", 160, 195, 7, 8, 0, false, Le, Top, LRTB});
        }
    }
    cells.push_back({"Ch_Obser", "MmoObser", 0, 195, pagina ? 1.0 : 0.0, pagina ? 13.89 : 10.43, 8,
                     false, Ju, Top, LRTB});
    return cells;
}

// Used in failure messages. The switch has no default, so a compiler that checks enums can point
// out a new kind; until it is added, "?" is shown.
const char* kindName(DrawOp::Kind kind) {
    switch (kind) {
        case DrawOp::Kind::Text:
            return "text";
        case DrawOp::Kind::Line:
            return "line";
        case DrawOp::Kind::Image:
            return "image";
    }
    return "?";
}

// Both values are in millimetres, and a difference of exactly kTolMm already counts as apart.
bool near(double a, double b) {
    return std::abs(a - b) < kTolMm;
}

// The parameter is the "Página" box: false prints the voucher layout, true the page layout.
class LayoutCells : public LayoutFixture, public ::testing::WithParamInterface<bool> {};

// Prints one slip and pairs drawing operations with table rows in both directions, band by band: a
// row without an operation fails, and so does an operation without a row. A cell that moved
// therefore shows up twice, as missing in its old place and as unknown in its new one.
TEST_P(LayoutCells, EveryCellStandsWhereTheLayoutPutsIt) {
    const bool pagina = GetParam();
    {
        // The block ends the fixture's life before the report is requested; its destructor commits
        // the rows, and the server could not read them earlier.
        FixturePayroll p;
        p.employee(1001, "ANA MARIA", "LOPEZ", "A1");
        p.contract(1001, "C1", "PRO001", 10, 1500000);
        p.account(1001, "C1", "BAN", 2, 1, "0012345");
        // The count decides which bands print and how tall the filler is: it must leave 9 lines
        // missing on the voucher layout and 35 on the page layout, the numbers slipCells() works
        // with. Change one and the other has to follow.
        const int lines = pagina ? 37 : 11;
        for (int j = 1; j <= lines; ++j) {
            p.movement({.empleado = 1001,
                        .contrato = "C1",
                        .concepto = 1,
                        .secuencia = j,
                        .cantidad = 1,
                        .valor = 1000.0 * j,
                        .total = 5000.0 * j});
        }
    }
    // Set before show(), so that the request already finds the message on the form.
    form->MmoMensajeInstitucional->setPlainText(QStringLiteral("Gracias por su labor."));
    const PreparedReport& prepared = show(pagina).prepared();
    const std::vector<Cell> expected = slipCells(pagina);

    // Each band's first print, and the drawing operations inside it.
    QStringList bands;
    // Collects each band name once, in the table's order, though many cells share a band.
    for (const Cell& c : expected) {
        if (!bands.contains(QLatin1String(c.band)))
            bands << QLatin1String(c.band);
    }
    for (const QString& band : bands) {
        SCOPED_TRACE(band.toStdString());
        const PrintedBand* printed = nullptr;
        // Declared outside the loop because printed and the pointers in inside refer into this
        // page; the shared pointer keeps it alive while they are used.
        std::shared_ptr<const PreparedPage> page;
        // Stops as soon as the band is found, which also leaves page on the page it was found on.
        // Later prints of the band are not looked at.
        for (int p = 0; p < prepared.pageCount() && !printed; ++p) {
            page = prepared.page(p);
            for (const PrintedBand& b : page->bands) {
                if (!printed && b.name == band)
                    printed = &b;
            }
        }
        // Ends the whole test, not just this band, since what follows reads through printed.
        ASSERT_NE(printed, nullptr) << "band never printed";
        std::vector<const DrawOp*> inside;
        for (const DrawOp& op : page->ops) {
            // An operation belongs to the band its top edge lies in. For a band at 100 with height
            // 20, tops from just above 99.99 to just below 119.99 count, so one at 120 goes to the
            // next band. The minimum of 0.02 keeps a band of no height from losing operations that
            // start exactly at its top. How far an operation reaches down plays no part.
            if (op.rect.top() > printed->top - 0.01 &&
                op.rect.top() < printed->top + std::max(printed->height, 0.02) - 0.01)
                inside.push_back(&op);
        }
        // Lets an operation answer for one cell at most, and leaves the unclaimed ones to be
        // reported after the loop.
        std::vector<bool> matched(inside.size(), false);
        for (const Cell& c : expected) {
            if (band != QLatin1String(c.band))
                continue;
            SCOPED_TRACE(c.name);
            const double left = kLeftMarginMm + c.left;
            const double top = toMm(printed->top) + c.top;
            const DrawOp* found = nullptr;
            for (size_t i = 0; i < inside.size(); ++i) {
                const DrawOp& op = *inside[i];
                if (matched[i] || op.kind != c.kind)
                    continue;
                if (c.kind == DrawOp::Kind::Image) {
                    // Fitted into its box keeping its proportions, centred.
                    const QRectF box(zx::report::fromMm(left), zx::report::fromMm(top),
                                     zx::report::fromMm(c.right - c.left),
                                     zx::report::fromMm(c.height));
                    // The operation's rectangle is that of the scaled picture, not of its box, so
                    // the edges cannot be compared. The centres must agree and the picture must
                    // lie in the box, with half a report unit to spare on each side.
                    if (near(toMm(op.rect.center().x()), toMm(box.center().x())) &&
                        near(toMm(op.rect.center().y()), toMm(box.center().y())) &&
                        box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(op.rect)) {
                        found = &op;
                        matched[i] = true;
                        break;
                    }
                    continue;
                }
                // Height is left out on purpose of the search: a cell of the wrong height is still
                // found and then fails with both heights shown, instead of being called missing.
                if (near(toMm(op.rect.left()), left) && near(toMm(op.rect.top()), top) &&
                    near(toMm(op.rect.width()), c.right - c.left)) {
                    found = &op;
                    matched[i] = true;
                    break;
                }
            }
            if (!found) {
                // Does not end the test, so a single run lists the missing cells of the band
                // together.
                ADD_FAILURE() << "no " << kindName(c.kind) << " at " << c.left << " to " << c.right
                              << ", top " << c.top;
                continue;
            }
            // For a line or an image the place was the whole check; frame, font and alignment are
            // compared for texts.
            if (c.kind != DrawOp::Kind::Text)
                continue;
            EXPECT_NEAR(toMm(found->rect.height()), c.height, kTolMm);
            EXPECT_EQ(found->frame, c.frame);
            if (c.pt == 0) {
                EXPECT_TRUE(found->text.isEmpty()) << found->text.toStdString();
            } else if (!found->text.isEmpty()) {
                // Font and alignment show only with a text (a line's empty
                // amount columns have none).
                const QFont& font = prepared.fonts[found->font];
                EXPECT_EQ(font.pixelSize(), zx::report::pointsToPixels(c.pt));
                EXPECT_EQ(font.bold(), c.bold);
                EXPECT_EQ(int(found->hAlign), int(c.h));
                EXPECT_EQ(int(found->vAlign), int(c.v)) << found->text.toStdString();
            }
        }
        for (size_t i = 0; i < inside.size(); ++i) {
            EXPECT_TRUE(matched[i]) << "a " << kindName(inside[i]->kind)
                                    << " the layout has not: " << inside[i]->text.toStdString()
                                    << " at " << toMm(inside[i]->rect.left()) - kLeftMarginMm;
        }
    }
}

// Gives the two runs readable endings, "voucher" and "page", in place of numbers, which also lets
// a test filter pick one layout.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutCells, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "page" : "voucher");
});

// A word as pdftotext -bbox reads it from a page, in millimetres.
struct Word {
    QString text;
    QRectF box;
};

// One entry per page, in page order. When the tool fails or takes more than a minute the result is
// empty, which the caller's page count check then catches.
std::vector<std::vector<Word>> wordsOfPages(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext -bbox failed on " << pdf.toStdString();
        return {};
    }
    const QString xhtml = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<std::vector<Word>> pages;
    // Cutting at "<page " leaves the document's head as the first piece, and mid(1) drops it. A
    // page without words still adds an empty entry, so index p here stays page p of the prepared
    // report.
    for (const QString& page : xhtml.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        std::vector<Word> words;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            // pdftotext gives PDF points, 72 to the inch, so a coordinate of 72 becomes 25.4 mm.
            const auto mm = [&m](int i) { return m.captured(i).toDouble() * 25.4 / 72; };
            words.push_back({m.captured(5), QRectF(QPointF(mm(1), mm(2)), QPointF(mm(3), mm(4)))});
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

// The demo's bank and branch names and "Consignado en", rendered: every cell
// shows its first line whole and inside the cell, nothing of a line cut
// across; on the page layout the long names wrap and show their first line.
class DemoBankNames : public payslip::test::ModuleFixture,
                      public ::testing::WithParamInterface<bool> {
  protected:
    void TearDown() override {
        // The previews go while the module is still loaded; the base class unloads it next.
        payslip::test::closePreviews();
        ModuleFixture::TearDown();
    }
    // As a member it is built before SetUp() runs, so VARSIL_ROOT already points at it when the
    // module loads, and it is put back after TearDown().
    payslip::test::TextosRoot root_;
};

// Goes through an exported PDF because a drawing operation tells what text was asked for and in
// which cell, but not where its glyphs end up. It uses the demo's own rows, not a slip written for
// the case.
TEST_P(DemoBankNames, ShowTheirFirstLineWholeInsideTheCell) {
    const bool pagina = GetParam();
    const double bankRight = pagina ? 128.74 : 139.74;
    // With no conditions the dialog is accepted as it comes up; the assertion fails if it did not
    // come up.
    ASSERT_TRUE(selectWithAll({}));
    form->ChkPagina->setChecked(pagina);
    form->BitBtnPrelimin->click();
    zx::report::Report& report = pagina ? *module->frxRPlinPage : *module->frxRPlinz;
    const PreparedReport& prepared = report.prepared();
    // If nothing was prepared, the texts of the error display become the failure message.
    ASSERT_GT(prepared.pageCount(), 0) << takeMessages().join('\n').toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slips.pdf"));
    zx::report::exportPdf(prepared, pdf);
    const auto pages = wordsOfPages(pdf);
    ASSERT_EQ(int(pages.size()), prepared.pageCount());

    struct Box {
        const char* name;
        double left, right, top;
    };
    // The same places as the rows of these names in slipCells(), and to be changed along with
    // them; the height of 4 mm is added where the cell is built.
    const Box boxes[] = {{"Consignado en", 35, 55, 13.74},
                         {"NOM_CUEN", 55.74, bankRight, 13.74},
                         {"NOM_SUCU", 55.74, bankRight, 19.26}};
    int headers = 0;
    int wrapped = 0;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const std::shared_ptr<const PreparedPage> page = prepared.page(p);
        for (const PrintedBand& band : page->bands) {
            if (band.name != u"GrH_Empleado")
                continue;
            ++headers;
            for (const Box& b : boxes) {
                SCOPED_TRACE(std::string(b.name) + " on page " + std::to_string(p + 1));
                const QRectF cell(QPointF(kLeftMarginMm + b.left, toMm(band.top) + b.top),
                                  QPointF(kLeftMarginMm + b.right, toMm(band.top) + b.top + 4));
                QString shown;
                for (const DrawOp& op : page->ops) {
                    // Finds the cell's operation by its top left corner. Its text is what the
                    // layout kept for the cell, so a wrapped name is expected to be its first line
                    // here.
                    if (near(toMm(op.rect.left()), cell.left()) &&
                        near(toMm(op.rect.top()), cell.top()))
                        shown = op.text;
                }
                // Every word around the cell, half lines above or below it too.
                QStringList words;
                for (const Word& w : pages[p]) {
                    const QPointF c = w.box.center();
                    // Taken by the word's centre. For the cell at 13.74 to 17.74 mm below the
                    // band's top, centres from 11.74 to 19.24 count: wide enough to catch a stray
                    // half line, while words centred in the next cell, near 21.26, stay out.
                    if (c.x() < cell.left() || c.x() > cell.right() || c.y() < cell.top() - 2 ||
                        c.y() > cell.bottom() + 1.5)
                        continue;
                    words << w.text;
                    EXPECT_TRUE(cell.adjusted(-kTolMm, -kTolMm, kTolMm, kTolMm).contains(w.box))
                        << w.text.toStdString() << " passes the cell";
                }
                // Catches both a word too many, from a second line showing through, and a word
                // lost. A cell with no text passes when the page shows none there either.
                EXPECT_EQ(words.join(QLatin1Char(' ')).toStdString(), shown.toStdString());
                if (b.name == std::string("Consignado en")) {
                    // The label does not fit on one line of its 20 mm cell, so its second word
                    // falls on the line that is not shown.
                    EXPECT_EQ(shown, QStringLiteral("Consignado"));
                } else if (shown == QStringLiteral("CORPORACIÓN DE AHORRO Y VIVIENDA")) {
                    // This text alone means that the rest of the name went to a second line. It is
                    // counted on both layouts and required on the page layout.
                    ++wrapped;
                }
            }
        }
    }
    // Without a header band the loops above would check nothing and the test would pass empty.
    EXPECT_GT(headers, 0);
    // The page layout's narrower cell wraps the longest bank name.
    if (pagina) {
        EXPECT_GT(wrapped, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DemoBankNames, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "page" : "voucher");
});

}  // namespace
