// Both slip layouts prepared from slips that the preparation makes out of the
// fixture payroll: the flow of bands per page, their heights, the texts the
// script writes and the PDF read back.

#include <QRegularExpression>
#include <iostream>

#include "amount_words/monto_escrito.h"
#include "platform/runtime/application.h"
#include "platform/runtime/format_settings.h"
#include "server/demo_seed.h"
#include "tests/payslip/layout_fixture.h"

namespace {

using payslip::test::FixturePayroll;
using payslip::test::LayoutFixture;
using payslip::test::Request;
using Movement = FixturePayroll::Movement;

// Writes payroll movements, has the module prepare slips from them, shows one of the two layouts,
// and checks the prepared report or the text read back from its PDF. Most cases follow one path:
// write the slips, call show with the layout flag, then inspect prepared(). Parameterized suites
// cover band order and heights, while single tests cover numbering, amounts, regional settings,
// the closing message, a long company name, PDF export and the preview. A voucher holds 10 lines
// and a page slip 36, and many expected counts follow from these two limits. Settings or table
// rows shared with other tests are put back before the checks that follow.
struct FlowCase {
    bool pagina;
    // One entry makes one slip, so {3, 11} writes two slips, the second of them needing two
    // vouchers.
    std::vector<int> lines;  // per slip
    // The number after D counts consecutive detail lines. PV stands where a slip goes on in
    // another voucher and GF where it ends: 11 lines give D10 with PV, then D1 with GF.
    const char* flow;        // pages separated by " | "
    // One height for each V in flow, in the same order. The filler stands in for the lines missing
    // from a slip's last voucher, at 3.5 mm each, or about 4.63 mm in the page layout: 3 lines
    // leave 7 × 3.5 = 24.5 mm, and on a page 33 × 4.63 = 152.8 mm. A full voucher has none.
    std::vector<double> fillersMm;
};

void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << (c.pagina ? "page" : "voucher") << " layout, lines";
    for (int n : c.lines) {
        *os << ' ' << n;
    }
}

class SlipFlow : public LayoutFixture, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(SlipFlow, VouchersFillersAndBlankFooters) {
    const FlowCase& c = GetParam();
    writeSlips(c.lines);
    const zx::report::PreparedReport& prepared = show(c.pagina).prepared();
    EXPECT_EQ(flow(prepared).toStdString(), c.flow);
    const std::vector<double> fillers = heightsMm(prepared, QStringLiteral("Ch_Vacia"));
    // The sizes must agree before the loop, which indexes both vectors by the same i. A missing or
    // an extra filler ends the test here.
    ASSERT_EQ(fillers.size(), c.fillersMm.size());
    for (size_t i = 0; i < fillers.size(); ++i) {
        EXPECT_NEAR(fillers[i], c.fillersMm[i], 0.01) << "filler " << i;
    }
}

// Ten-line vouchers are 116.4 mm: two fit on a page, the third goes on from
// the first of its bands that no longer fits.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SlipFlow,
    ::testing::Values(
        FlowCase{false, {3}, "H D3 V F GF O G", {24.5}},
        FlowCase{false, {10}, "H D10 F GF O G", {}},
        FlowCase{false, {11}, "H D10 F PV O G H D1 F V GF O G", {31.5}},
        FlowCase{false, {20}, "H D10 F PV O G H D10 F GF O G", {}},
        FlowCase{false, {25}, "H D10 F PV O G H D10 F PV O G H | D5 F V GF O G", {17.5}},
        FlowCase{false, {10, 10, 10}, "H D10 F GF O G H D10 F GF O G H | D10 F GF O G", {}},
        FlowCase{false, {3, 11}, "H D3 V F GF O G H D10 F PV O G H | D1 F V GF O G", {24.5, 31.5}},
        FlowCase{true, {3}, "H D3 V F GF O G", {152.8}}, FlowCase{true, {36}, "H D36 F GF O G", {}},
        FlowCase{true, {37}, "H D36 F PV O G | H D1 F V GF O G", {162.06}},
        FlowCase{true, {72}, "H D36 F PV O G | H D36 F GF O G", {}},
        FlowCase{true, {5, 5}, "H D5 V F GF O G | H D5 V F GF O G", {143.54, 143.54}}));

struct HeightCase {
    bool pagina;
    const char* band;
    double mm;
};

class BandHeights : public LayoutFixture, public ::testing::WithParamInterface<HeightCase> {};

// Looks up the prints of one band by name and compares each of them with the expected height, so a
// band that is right in the first voucher and wrong in the second still fails.
TEST_P(BandHeights, EveryPrintHasTheLayoutsHeight) {
    const HeightCase& c = GetParam();
    SCOPED_TRACE(std::string(c.pagina ? "page " : "voucher ") + c.band);
    // One line more than fits, 37 over 36 or 11 over 10, makes the slip take two vouchers. That
    // way the bands of a voucher that goes on and those of one that ends the slip are both
    // printed.
    writeSlips({c.pagina ? 37 : 11});
    const std::vector<double> heights = heightsMm(show(c.pagina).prepared(), c.band);
    // Without this, a misspelt or unprinted band would give an empty list and the loop would pass
    // without checking anything.
    ASSERT_FALSE(heights.empty());
    for (double h : heights) {
        EXPECT_NEAR(h, c.mm, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BandHeights,
    ::testing::Values(HeightCase{false, "GrH_Empleado", 25}, HeightCase{false, "Child2", 10},
                      HeightCase{false, "Ch_Titulos", 5}, HeightCase{false, "DetailData1", 4},
                      HeightCase{false, "GroupFooter2", 16}, HeightCase{false, "Ch_Pie_Vacia", 16},
                      HeightCase{false, "Ch_Obser", 10.43}, HeightCase{false, "Child6", 1},
                      HeightCase{true, "GrH_Empleado", 25}, HeightCase{true, "Child2", 10},
                      HeightCase{true, "Child3", 4}, HeightCase{true, "Child4", 4},
                      HeightCase{true, "Child5", 1}, HeightCase{true, "Ch_Titulos", 6},
                      HeightCase{true, "DetailData1", 5}, HeightCase{true, "Ch_Obser", 13.89}));

// The texts of the cells on every page, in drawing order.
QStringList cellTexts(const zx::report::PreparedReport& report) {
    QStringList texts;
    for (int p = 0; p < report.pageCount(); ++p) {
        for (const zx::report::DrawOp& op : report.page(p)->ops) {
            // Empty cells are left out, so a blanked amount leaves no entry at all, and the
            // entries on either side of it become neighbours.
            if (op.kind == zx::report::DrawOp::Kind::Text && !op.text.isEmpty()) {
                texts << op.text;
            }
        }
    }
    return texts;
}

// Takes the text drawn right after each voucher title as its number. This relies on the order kept
// by cellTexts and on the number cell being the next one that is not empty.
QStringList voucherNumbers(const zx::report::PreparedReport& report) {
    const QStringList texts = cellTexts(report);
    QStringList numbers;
    // The bound stops one short of the end because the body reads texts[i + 1]. An empty list
    // gives no iteration.
    for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
        if (texts[i] == QStringLiteral("Comprobante de Nómina No.")) {
            numbers << texts[i + 1];
        }
    }
    return numbers;
}

class PayslipLayoutsTest : public LayoutFixture {};

// With 10 lines to a voucher, slips of 3, 25 and 11 lines take 1, 3 and 2 vouchers, hence "1 2 2 2
// 3 3". In the page layout each stays within 36 lines and has a single voucher.
TEST_F(PayslipLayoutsTest, SlipsAreNumberedInOrderAndEveryVoucherOfASlipBearsItsNumber) {
    writeSlips({3, 25, 11});
    EXPECT_EQ(voucherNumbers(show(false).prepared()).join(' ').toStdString(), "1 2 2 2 3 3");
    EXPECT_EQ(voucherNumbers(show(true).prepared()).join(' ').toStdString(), "1 2 3");
}

TEST_F(PayslipLayoutsTest, LineAmountsTotalsNetAmountAndWords) {
    {
        // The amounts are chosen so that the earnings come to a round figure: 1,234,567.5 +
        // 2,265,532.5 + 0 - 100 = 3,500,000. Less the deduction of 420,000.5, the net amount is
        // 3,079,999.5. The inner block ends the fixture object's life before the slips are shown.
        FixturePayroll p;
        p.employee(1001, "ANA MARIA", "LOPEZ", "A1");
        p.contract(1001, "C1", "PRO001", 10, 3500000);
        p.movement({.empleado = 1001, .contrato = "C1", .concepto = 1, .valor = 1234567.5});
        p.movement({.empleado = 1001, .contrato = "C1", .concepto = 3, .valor = 2265532.5});
        p.movement({.empleado = 1001, .contrato = "C1", .concepto = 3, .secuencia = 2, .valor = 0});
        // The negative line prints no amount but still counts in the total. If it were skipped
        // there as well, the earnings would be 3,500,100.
        p.movement(
            {.empleado = 1001, .contrato = "C1", .concepto = 3, .secuencia = 3, .valor = -100});
        p.movement({.empleado = 1001, .contrato = "C1", .concepto = 50, .valor = 420000.5});
    }
    // The two blanks before MCTE belong to the text, and the comparison is with a whole cell, so
    // the spacing has to match exactly.
    const QString words = QStringLiteral(
        "TRES MILLONES SETENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS CON "
        "CINCUENTA CENTAVOS  MCTE *****");
    for (bool pagina : {false, true}) {
        SCOPED_TRACE(pagina ? "page layout" : "voucher layout");
        const QStringList texts = cellTexts(show(pagina).prepared());
        // Rounded whole amounts with separators; zero, negative and null
        // amounts leave their cells empty.
        EXPECT_TRUE(texts.contains(QStringLiteral("1,234,568")));
        // Halves round away from zero: 2,265,532.5 becomes 2,265,533, where rounding to the even
        // neighbour would give 2,265,532. The deduction below, 420,000.5, tells the two rules
        // apart in the same way.
        EXPECT_TRUE(texts.contains(QStringLiteral("2,265,533")));
        EXPECT_TRUE(texts.contains(QStringLiteral("420,001")));
        // contains compares whole entries, so this finds only a cell that reads exactly "0" and is
        // not misled by the zeros inside larger amounts.
        EXPECT_FALSE(texts.contains(QStringLiteral("0")));
        EXPECT_FALSE(texts.contains(QStringLiteral("-100")));
        // The currency sign sets the totals apart from the line amounts, which are whole numbers
        // without it. It also keeps this check from being met by the basic salary, which has the
        // same value here but is printed without the sign.
        EXPECT_TRUE(texts.contains(QStringLiteral("$ 3,500,000.00")));
        EXPECT_TRUE(texts.contains(QStringLiteral("$ 420,000.50")));
        EXPECT_TRUE(texts.contains(QStringLiteral("$ 3,079,999.50")));
        EXPECT_TRUE(texts.contains(words)) << texts.join('\n').toStdString();
        // Showing the report also leaves the slip's two totals in the module, unrounded.
        EXPECT_DOUBLE_EQ(module->gDoDevengo, 3500000);
        EXPECT_DOUBLE_EQ(module->gDoDescuento, 420000.5);
    }
}

// Numbers and dates follow the runtime's regional settings.
TEST_F(PayslipLayoutsTest, PatternsFollowTheRegionalSettings) {
    // This is a reference to the settings of the whole application, so the changes below act on
    // everything that formats text until they are undone. The copy in kept is what makes that
    // possible.
    zx::FormatSettings& settings = zx::application().formatSettings();
    const zx::FormatSettings kept = settings;
    settings.thousandSeparator = QLatin1Char('.');
    settings.decimalSeparator = QLatin1Char(',');
    settings.dateSeparator = QLatin1Char('-');
    // The month names are indexed from zero, so 2 is March, the month of the fixture's period.
    settings.shortMonthNames[2] = QStringLiteral("mar");
    {
        FixturePayroll p;
        p.employee(1234, "ANA MARIA", "LOPEZ", "A1");
        p.contract(1234, "C1", "PRO001", 10, 1500000.25);
        p.movement({.empleado = 1234,
                    .contrato = "C1",
                    .concepto = 1,
                    .cantidad = 1500,
                    .valor = 1234567.5});
    }
    const QStringList texts = cellTexts(show(false).prepared());
    // The texts are already collected, so the settings can go back before the checks, and the
    // tests that run later see the usual separators.
    settings = kept;
    EXPECT_TRUE(texts.contains(QStringLiteral("1.234.568")));
    // The single earning of 1,234,567.5 shows up twice: rounded in its line as 1.234.568, and with
    // two decimals in the totals.
    EXPECT_TRUE(texts.contains(QStringLiteral("$ 1.234.567,50")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1.500.000,25")));  // basic salary
    EXPECT_TRUE(texts.contains(QStringLiteral("1.234")));         // employee
    EXPECT_TRUE(texts.contains(QStringLiteral("1.500")));         // quantity
    EXPECT_TRUE(texts.contains(QStringLiteral("DE   01-mar-2024   al  31-mar-2024")))
        << texts.join('\n').toStdString();
}

// Eleven lines make two vouchers but only one page slip, so the message is expected twice and
// once. The blanks around the typed text are dropped, while the line break inside it stays.
TEST_F(PayslipLayoutsTest, TheInstitutionalMessageClosesEveryVoucher) {
    writeSlips({11});
    form->MmoMensajeInstitucional->setPlainText(
        QStringLiteral("  \nRecuerde actualizar sus datos.\nGracias.  \n"));
    const QString message = QStringLiteral("Recuerde actualizar sus datos.\nGracias.");
    struct Case {
        bool pagina;
        int vouchers;
    };
    for (const Case c : {Case{false, 2}, Case{true, 1}}) {
        SCOPED_TRACE(c.pagina ? "page layout" : "voucher layout");
        EXPECT_EQ(cellTexts(show(c.pagina).prepared()).count(message), c.vouchers);
    }
}

// A two-line company name moves the NIT and the cells below it down, and the
// slip header grows with them.
TEST_F(PayslipLayoutsTest, ACompanyNameOverTwoLinesMakesTheHeaderTaller) {
    writeSlips({3});
    const QString largo = QStringLiteral(
        "COOPERATIVA MULTIACTIVA DE TRABAJADORES DE LA INDUSTRIA MANUFACTURERA Y METALMECANICA "
        "DEL VALLE DEL CAUCA");
    const auto original = sql(QStringLiteral("SELECT nom_empr FROM GN_EMPRE WHERE cod_empr = 1"));
    // Checked before the first rename, so that a failure here leaves the table as it was, and
    // original[0][0] is there to restore from.
    ASSERT_EQ(original.size(), 1);
    // The new name is committed first and the company query then closed and opened again, because
    // an open dataset would go on giving the name it had already read.
    auto rename = [this](const QString& name) {
        FixturePayroll p;
        p.exec(QStringLiteral("UPDATE GN_EMPRE SET nom_empr = '%1' WHERE cod_empr = 1").arg(name));
        p.commit();
        module->QryGnEmpre->close();
        module->QryGnEmpre->open();
    };
    rename(largo);
    const zx::report::PreparedReport& prepared = show(false).prepared();
    // The old name returns before the first ASSERT below, which could otherwise leave the test
    // early with the long name still stored. The prepared report is not affected, as nothing is
    // shown again.
    rename(original[0][0].toString());
    const std::vector<double> header = heightsMm(prepared, QStringLiteral("GrH_Empleado"));
    ASSERT_EQ(header.size(), 1u);
    // The header is 25 mm with a name on one line, so more than 26 means that it really grew.
    EXPECT_GT(header[0], 26);
    // Stays 0 when no text starts with "NIT: ", which then fails the last check and does not pass
    // unnoticed.
    double nitTop = 0;
    for (const zx::report::DrawOp& op : prepared.page(0)->ops) {
        if (op.text.startsWith(QStringLiteral("NIT: "))) {
            nitTop = zx::report::toMm(op.rect.top()) - 5;  // from the band's top
        }
    }
    EXPECT_GT(nitTop, 10);
}

TEST_F(PayslipLayoutsTest, BothLayoutsExportToPdf) {
    // The 3 lines fill one voucher in either layout. The 37 lines take four vouchers of 10 or two
    // pages of 36, which gives 5 and 3 in the cases below.
    writeSlips({3, 37});
    form->MmoMensajeInstitucional->setPlainText(QStringLiteral("Gracias por su labor."));
    struct Case {
        bool pagina;
        int vouchers;
    };
    for (const Case c : {Case{false, 5}, Case{true, 3}}) {
        SCOPED_TRACE(c.pagina ? "page layout" : "voucher layout");
        const zx::report::PreparedReport& prepared = show(c.pagina).prepared();
        const QStringList pages = pdfPages(prepared, c.pagina ? "pagina" : "comprobante");
        ASSERT_EQ(pages.size(), prepared.pageCount());
        QString all = pages.join(' ');
        // Text read from a PDF breaks at line ends and may hold runs of blanks. Folding them into
        // one lets phrases be found, and it is why the amounts in words are expected here with a
        // single blank before MCTE.
        all.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        EXPECT_EQ(all.count(QStringLiteral("Comprobante de Nómina No.")), c.vouchers);
        EXPECT_EQ(all.count(QStringLiteral("Gracias por su labor.")), c.vouchers);
        // Totals close a slip, not a voucher, so there are two in both layouts.
        EXPECT_EQ(all.count(QStringLiteral("TOTALES")), 2);
        EXPECT_TRUE(all.contains(QStringLiteral("$ 6,000.00")));
        // The sums match lines worth 1,000, 2,000, 3,000 and so on: 3 of them make 6,000, and 37
        // make 37 × 38 / 2 = 703 thousand.
        EXPECT_TRUE(all.contains(QStringLiteral("$ 703,000.00")));
        EXPECT_TRUE(all.contains(QStringLiteral("SEIS MIL PESOS MCTE *****")));
        EXPECT_TRUE(all.contains(QStringLiteral("SETECIENTOS TRES MIL PESOS MCTE *****")));
        EXPECT_TRUE(all.contains(QStringLiteral("DESCRIPCIÓN CONCEPTO")));
    }
    // The page layout's second slip takes two pages; only the last has totals.
    const QStringList pages = pdfPages(module->frxRPlinPage->prepared(), "pagina");
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages[1].contains(QStringLiteral("TOTALES")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("TOTALES")));
}

// "Preliminar" shows the chosen layout in a preview; an empty result shows
// nothing.
TEST_F(PayslipLayoutsTest, PreviewOpensOnlyWhenThereAreSlips) {
    auto previews = [] {
        QList<zx::report::PreviewWindow*> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Qt also lists hidden top-level widgets, so only the visible previews are counted.
            if (auto* p = qobject_cast<zx::report::PreviewWindow*>(w); p && p->isVisible()) {
                out << p;
            }
        }
        return out;
    };
    show(false);
    EXPECT_TRUE(previews().isEmpty());
    writeSlips({2, 2});
    show(true);
    const auto shown = previews();
    ASSERT_EQ(shown.size(), 1);
    // Two short slips in the page layout give one page each.
    EXPECT_EQ(shown[0]->report().pageCount(), 2);
    EXPECT_DOUBLE_EQ(shown[0]->zoom(), 1.0);
}

}  // namespace

// "Preliminar" against the demo payroll: the preview opens with the vouchers,
// and with "Página" checked with one slip per page. Both are kept as PDFs in
// the working folder (payslip_demo_comprobante.pdf, payslip_demo_pagina.pdf).
class DemoPreview : public payslip::test::ModuleFixture {
  protected:
    // The previews are closed while the fixture is still whole, before the base class takes its
    // part down.
    void TearDown() override {
        payslip::test::closePreviews();
        ModuleFixture::TearDown();
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it lasts for the
    // whole test.
    payslip::test::TextosRoot root_;

    // Closes earlier previews, clicks the button and returns the visible preview, or null when the
    // click opened none. Closing first ensures that a window found afterwards comes from this
    // click, but it also means that a pointer from an earlier call must not be used any more.
    zx::report::PreviewWindow* preliminar() {
        payslip::test::closePreviews();
        zx::report::PreviewWindow* shown = nullptr;
        form->BitBtnPrelimin->click();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* preview = qobject_cast<zx::report::PreviewWindow*>(w);
                preview && preview->isVisible()) {
                shown = preview;
            }
        }
        return shown;
    }
};

namespace demo = zx::server::demo;

TEST_F(DemoPreview, PreliminarShowsBothLayoutsOfTheKnownEmployee) {
    ASSERT_TRUE(selectWith(QStringLiteral("Identificación"), QStringLiteral("="),
                           zx::floatToText(demo::kKnownEmployee)));
    struct Case {
        bool pagina;
        const char* file;
    };
    for (const Case c :
         {Case{false, "payslip_demo_comprobante.pdf"}, Case{true, "payslip_demo_pagina.pdf"}}) {
        SCOPED_TRACE(c.file);
        // Has to be set before the click, which is when the layout is chosen.
        form->ChkPagina->setChecked(c.pagina);
        zx::report::PreviewWindow* preview = preliminar();
        ASSERT_NE(preview, nullptr) << takeMessages().join('\n').toStdString();
        const zx::report::PreparedReport& prepared = preview->report();
        ASSERT_GT(prepared.pageCount(), 0);
        const QString path = QDir::current().absoluteFilePath(QString::fromUtf8(c.file));
        zx::report::exportPdf(prepared, path);
        std::cout << "demo slips: " << path.toStdString() << " (" << prepared.pageCount()
                  << " pages, " << module->CdsReporte->recordCount() << " slips)\n";
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        // False when pdftotext could not be started or did not end within 60 seconds, so the test
        // needs that tool on the path.
        ASSERT_TRUE(tool.waitForFinished(60000));
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        EXPECT_EQ(text.count(QStringLiteral("TOTALES")), module->CdsReporte->recordCount());
        EXPECT_TRUE(text.contains(QStringLiteral("MCTE *****")));
        EXPECT_TRUE(text.contains(QStringLiteral("$ 4,734,375.00")));
        EXPECT_TRUE(text.contains(QStringLiteral("$ 878,750.00")));
        // The net amount of the known employee: 4,734,375 - 878,750 = 3,855,625.
        EXPECT_TRUE(text.contains(QStringLiteral("$ 3,855,625.00")));
        if (c.pagina) {
            // Each slip starts its own page here and a long one takes several, so there can be
            // more pages than slips but not fewer. Vouchers share pages, so this does not hold for
            // them.
            EXPECT_GE(prepared.pageCount(), module->CdsReporte->recordCount());
        }
    }
}
