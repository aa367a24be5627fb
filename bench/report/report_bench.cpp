// Prepares and writes to PDF 1,000 pages of a one-slip-per-page layout of 36
// lines with the company logo on every page, and, in the same run, the
// floor: the same pages drawn onto a QPdfWriter with plain QPainter calls
// (each text once at its place, each rule of the frames once at its whole
// length, the logo as one image), with nothing of the report engine.
//
//   report_bench [--pdf out.pdf | --floor-pdf out.pdf] [google benchmark flags]

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/data/client_dataset.h"
#include "platform/report/pdf_export.h"
#include "platform/report/report.h"

namespace {

using namespace zx;
using namespace zx::report;

// Every benchmark here uses these counts. floorRules() and the footer positions in writeFloorPdf()
// hold the table's end as a number, 46 + 36 * 5 = 226 mm, so changing kLines means moving these as
// well.
constexpr int kSlips = 1000;
constexpr int kLines = 36;

FieldDef def(const char* name, FieldType type, int size = 0) {
    FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    return d;
}

// The values of a slip's lines, the same for the engine's datasets and the
// floor.
struct LineValues {
    QString name;
    double total, quantity, debit, credit, balance;
};

LineValues lineValues(int line) {
    return {QStringLiteral("CONCEPTO DE NÓMINA %1").arg(line),
            1000000.0 + line,
            double(line),
            line % 2 ? 123456.5 * line : 0,
            line % 2 ? 0 : 4567.25 * line,
            0};
}

// Ids run from 80000001 to 80001000. They must stay positive, because the afterScroll handler
// skips ids of zero or less, and distinct, because the group header's condition and the detail
// filter both tell slips apart by this value.
qint64 employeeId(int slip) {
    return 80000000 + slip;
}

double salary(int slip) {
    return 2500000 + slip;
}

QByteArray logoPng() {
    QImage image(640, 400, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    // The buffer writes straight into this array, so the array is declared first and outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The report is given the addresses of the three datasets, and the handlers capture this, so a
// Fixture must stay where it was built. The report is declared after the datasets and is therefore
// destroyed before them.
struct Fixture {
    ClientDataSet slips;
    ClientDataSet lines;
    ClientDataSet company;
    Report report{QStringLiteral("frxBench")};
    int voucher = 0;

    Fixture() {
        company.addField(def("NOM_EMPR", FieldType::String, 90));
        company.addField(def("NIT_EMPR", FieldType::String, 20));
        company.addField(def("BMP_REPO", FieldType::Blob));
        company.createDataSet();
        company.append();
        company.fieldByName(QStringLiteral("NOM_EMPR")).setAsString("Compañía de Pruebas S.A.S.");
        company.fieldByName(QStringLiteral("NIT_EMPR")).setAsString("900.123.456-7");
        company.fieldByName(QStringLiteral("BMP_REPO")).setValue(Value(logoPng()));
        company.post();

        slips.addField(def("COD_EMPL", FieldType::Float));
        slips.addField(def("NOM_EMPL", FieldType::String, 40));
        slips.addField(def("APE_EMPL", FieldType::String, 40));
        slips.addField(def("SUE_BASI", FieldType::Float));
        slips.addField(def("NOM_CARG", FieldType::String, 40));
        slips.addField(def("NOM_CCOS", FieldType::String, 90));
        slips.createDataSet();
        lines.addField(def("COD_EMPL", FieldType::Float));
        lines.addField(def("NOM_CONC", FieldType::String, 40));
        lines.addField(def("VAL_TOTA", FieldType::Float));
        lines.addField(def("CAN_ACUM", FieldType::Float));
        lines.addField(def("VAL_ACUMD", FieldType::Float));
        lines.addField(def("VAL_ACUMC", FieldType::Float));
        lines.addField(def("VAL_SALD", FieldType::Float));
        lines.createDataSet();
        for (int s = 1; s <= kSlips; ++s) {
            slips.append();
            slips.fieldByName(QStringLiteral("COD_EMPL")).setAsFloat(employeeId(s));
            slips.fieldByName(QStringLiteral("NOM_EMPL")).setAsString("María José");
            slips.fieldByName(QStringLiteral("APE_EMPL")).setAsString("Pérez Gómez");
            slips.fieldByName(QStringLiteral("SUE_BASI")).setAsFloat(salary(s));
            slips.fieldByName(QStringLiteral("NOM_CARG")).setAsString("Analista de nómina");
            slips.fieldByName(QStringLiteral("NOM_CCOS")).setAsString("Administración");
            slips.post();
            for (int l = 1; l <= kLines; ++l) {
                const LineValues v = lineValues(l);
                lines.append();
                lines.fieldByName(QStringLiteral("COD_EMPL")).setAsFloat(employeeId(s));
                lines.fieldByName(QStringLiteral("NOM_CONC")).setAsString(v.name);
                lines.fieldByName(QStringLiteral("VAL_TOTA")).setAsFloat(v.total);
                lines.fieldByName(QStringLiteral("CAN_ACUM")).setAsFloat(v.quantity);
                lines.fieldByName(QStringLiteral("VAL_ACUMD")).setAsFloat(v.debit);
                lines.fieldByName(QStringLiteral("VAL_ACUMC")).setAsFloat(v.credit);
                lines.fieldByName(QStringLiteral("VAL_SALD")).setAsFloat(v.balance);
                lines.post();
            }
        }
        // Set only once all rows are in, so the handler does not run during the fill. It ties
        // detail to master: when slips moves to a row, lines is narrowed to that employee's 36
        // rows out of 36,000.
        slips.afterScroll = [this](Dataset& d) {
            const double id = d.fieldByName(QStringLiteral("COD_EMPL")).asFloat();
            if (id <= 0)
                return;
            // The filter is switched off while its text changes and on again afterwards, so the
            // old condition is not active during the swap.
            lines.setFiltered(false);
            // The cast to an integer matters: arg() with a double would use the short 'g' format
            // and turn 80000001 into 8e+07, which matches no employee.
            lines.setFilter(QStringLiteral("COD_EMPL =%1").arg(qint64(id)));
            lines.setFiltered(true);
        };
        build();
    }

    // Takes the left and right edges, as the column tables list them, and hands addMemo a width:
    // edges 35 and 194 become a width of 159 mm. The memo is returned so that callers can chain a
    // frame, alignment or format.
    Memo& memo(Band& band, const char* name, double left, double right, double top, double height,
               const QString& text, double points = 8, bool bold = false) {
        Memo& m = band.addMemo(QString::fromLatin1(name), left, top, right - left, height);
        m.setText(text);
        m.setFont(points, bold);
        return m;
    }

    // Links datasets, builds bands and binds handlers by name. The names in the links must match
    // those in the bracketed expressions and data fields, and the names given to setOnBeforePrint
    // must match those in bindEvent. The floor repeats this geometry by hand, so a change of
    // position here needs the same change in floorRules() and writeFloorPdf().
    void build() {
        Report& r = report;
        r.addDatasetLink(QStringLiteral("CdsReporte"), &slips);
        r.addDatasetLink(QStringLiteral("CdsReporteD"), &lines);
        r.addDatasetLink(QStringLiteral("QryGnEmpre"), &company);
        Page& page = r.page();
        page.setPaper(216, 279);
        // The floor repeats the left and top margins as kLeftMm and kTopMm.
        page.setMargins(10, 10, 5, 5);
        page.setOnBeforePrint(QStringLiteral("Page1OnBeforePrint"));
        // This band has no memos of its own; it supplies the slip rows that the detail band hangs
        // from through setMaster.
        Band& master = page.addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
        master.setDataLink(QStringLiteral("CdsReporte"));

        Band& head = page.addBand(BandKind::GroupHeader, QStringLiteral("GrH_Empleado"));
        // The employee code differs on each slip, so every slip opens a new group, and
        // setStartNewPage puts that group on its own page.
        head.setCondition(QStringLiteral("CdsReporte.\"COD_EMPL\""));
        head.setHeightMm(25);
        head.setStretch(true);
        head.setStartNewPage(true);
        head.setOnBeforePrint(QStringLiteral("GrH_EmpleadoOnBeforePrint"));
        head.addPicture(QStringLiteral("Picture1"), 0, 1.06, 35, 21)
            .setDataField(QStringLiteral("QryGnEmpre"), QStringLiteral("BMP_REPO"));
        memo(head, "Memo1", 35, 194, 0, 4, "[QryGnEmpre.\"NOM_EMPR\"]", 9, true).setStretch(true);
        memo(head, "Memo2", 35, 85, 8, 4, "NIT: [QryGnEmpre.\"NIT_EMPR\"]", 8, true)
            .setShiftMode(ShiftMode::WhenOverlapped);
        memo(head, "Memo3", 110.35, 161.35, 8, 4, "Comprobante de Nómina No.", 10, true);
        // Left empty here because the group header's handler fills it in. That handler finds it by
        // name, so the name must stay unique in the report.
        memo(head, "MmoNroComp", 164.35, 176.35, 7, 4, {}, 10, true)
            .setAlignment(HAlign::Right, VAlign::Center);
        memo(head, "Memo5", 35, 55, 13.74, 4, "Consignado en");
        memo(head, "MmoRango", 145, 194, 13.74, 4, "DE   01/nov/2024   al  30/nov/2024");
        memo(head, "Memo7", 145, 162, 19.26, 4, "Cuenta No.");

        // Each call hangs the new band under the one made before it, so the order of the calls is
        // the order down the page: Child2, Child4, Child5, Ch_Titulos.
        Band* previous = &head;
        auto child = [&](const char* name, double height) -> Band& {
            Band& b = page.addBand(BandKind::Child, QString::fromLatin1(name));
            b.setHeightMm(height);
            previous->setChild(&b);
            previous = &b;
            return b;
        };
        Band& c2 = child("Child2", 10);
        const char* titles2[] = {"Identificación", "Nombres", "Sueldo Básico"};
        // Four edges bound three cells: cell i spans x2[i] to x2[i + 1], so the middle one runs
        // from 25 to 165 mm.
        const double x2[] = {0, 25, 165, 195};
        for (int i = 0; i < 3; ++i) {
            // No bottom side, so the title and the value row below it are not divided. The
            // repeated name is harmless to the handlers, which look up only MmoNroComp.
            memo(c2, "T", x2[i], x2[i + 1], 0, 5, QString::fromUtf8(titles2[i]), 8, true)
                .setFrame(FrameLeft | FrameRight | FrameTop);
        }
        Memo& id = memo(c2, "V1", 0, 25, 5, 5, "[CdsReporte.\"COD_EMPL\"]", 8, true);
        id.setDisplayFormat(DisplayFormat::number("%2.0n"));
        memo(c2, "V2", 25, 165, 5, 5, "[CdsReporte.\"APE_EMPL\"] [CdsReporte.\"NOM_EMPL\"]", 8,
             true);
        memo(c2, "V3", 165, 195, 5, 5, "[CdsReporte.\"SUE_BASI\"]", 8, true)
            .setDisplayFormat(DisplayFormat::number("%2.2n"));
        Band& c4 = child("Child4", 4);
        memo(c4, "V4", 20, 100, 0, 4, "[CdsReporte.\"NOM_CARG\"]", 8, true).setFrame(FrameAll);
        memo(c4, "V5", 120, 195, 0, 4, "[CdsReporte.\"NOM_CCOS\"]", 8, true).setFrame(FrameAll);
        // An empty spacer of 1 mm. It brings the column titles to 25 + 10 + 4 + 1 = 40 mm below
        // the top margin, the height at which the floor draws them.
        child("Child5", 1);
        Band& titles = child("Ch_Titulos", 6);
        const char* columns[] = {
            "DESCRIPCIÓN CONCEPTO", "IBC", "CANTIDAD", "DEVENGADO", "DEDUCIDO", "SALDOS"};
        // Both the titles and the detail memos take their edges from this table, which keeps the
        // columns aligned. Seven edges bound six columns.
        const double xs[] = {0, 79, 104, 120, 145, 170, 195};
        for (int i = 0; i < 6; ++i)
            memo(titles, "C", xs[i], xs[i + 1], 0, 6, QString::fromUtf8(columns[i]), 8, true)
                .setFrame(FrameAll);

        Band& detail = page.addBand(BandKind::DetailData, QStringLiteral("DetailData1"));
        detail.setDataLink(QStringLiteral("CdsReporteD"));
        detail.setMaster(&master);
        // Attaches the header to the detail band, so the group opens and closes around a slip's
        // lines.
        detail.addGroup(&head);
        detail.setHeightMm(5);
        const char* fields[] = {"NOM_CONC",  "VAL_TOTA",  "CAN_ACUM",
                                "VAL_ACUMD", "VAL_ACUMC", "VAL_SALD"};
        for (int i = 0; i < 6; ++i) {
            Memo& m =
                detail.addMemo(QString::fromLatin1(fields[i]), xs[i], 0, xs[i + 1] - xs[i], 5);
            m.setDataField(QStringLiteral("CdsReporteD"), QString::fromLatin1(fields[i]));
            m.setFont(8);
            // Only the sides are framed: 36 stacked rows give vertical rules that touch end to end
            // and can be joined into one per column edge, with no rules between rows.
            m.setFrame(FrameLeft | FrameRight);
            m.setAlignment(i == 0 ? HAlign::Justify : HAlign::Right, VAlign::Center);
            // The first column is text and keeps the default format; the other five are amounts
            // shown without decimals.
            m.setDisplayFormat(i == 0 ? DisplayFormat{} : DisplayFormat::number("#,##0."));
        }

        Band& foot = page.addBand(BandKind::GroupFooter, QStringLiteral("GroupFooter2"));
        foot.setHeightMm(16);
        head.setGroupFooter(&foot);
        foot.addLine(QStringLiteral("Line1"), 0, 0, 195);
        memo(foot, "F1", 0, 104, 1, 5, "FIRMA :", 8, true).setFrame(FrameAll);
        memo(foot, "F2", 104, 120, 1, 5, "TOTALES", 8, true).setFrame(FrameAll);
        memo(foot, "MmDevengo", 120, 145, 1, 5, "$ 12.345.678,00", 8, true).setFrame(FrameAll);
        memo(foot, "MmDeducido", 145, 170, 1, 5, "$ 345.678,00", 8, true).setFrame(FrameAll);
        // An empty memo that only draws the box around the net amount row. The three memos after
        // it lie on top of it, and MmNeto's own frame repeats part of its right, top and bottom
        // sides, which gives the engine overlapping rules to join.
        memo(foot, "F5", 0, 195, 7, 8, {}, 9).setFrame(FrameAll);
        memo(foot, "F6", 0, 20, 7, 8, "Neto a Pagar", 8, true)
            .setAlignment(HAlign::Justify, VAlign::Center);
        memo(foot, "MmoMontoEscrito", 20, 160, 7.06, 8, "DOCE MILLONES DE PESOS M/CTE", 8, true)
            .setAlignment(HAlign::Justify, VAlign::Center);
        memo(foot, "MmNeto", 160, 195, 7, 8, "$ 12.000.000,00", 8, true).setFrame(FrameAll);
        // Linked by hand, since the child helper would hang it under the column titles instead of
        // the footer. It ends the page's content at 46 + 180 + 16 + 13.89 = 255.89 mm below the
        // top margin.
        Band& obser = page.addBand(BandKind::Child, QStringLiteral("Ch_Obser"));
        obser.setHeightMm(13.89);
        foot.setChild(&obser);
        memo(obser, "MmoObser", 0, 195, 1, 12.89,
             "Mensaje institucional para todos los empleados de la compañía.")
            .setFrame(FrameAll);

        // Resetting here, and not just in the member's initialiser, lets the fixture be prepared
        // repeatedly without the numbers running on from the previous run.
        r.bindEvent(QStringLiteral("Page1OnBeforePrint"), [this](ReportObject&) { voucher = 1; });
        r.bindEvent(QStringLiteral("GrH_EmpleadoOnBeforePrint"), [this](ReportObject&) {
            // The post-increment gives this slip the current number and leaves the next one for
            // the following header, so the slips read 1, 2, 3 and so on.
            report.memo(QStringLiteral("MmoNroComp")).setText(QString::number(voucher++));
        });
    }
};

// Built on first use and shared by both engine benchmarks. Callers fetch it before their timing
// loop, so filling the datasets is not measured. The floor never touches it.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The directory is made once and removed when the program ends. The path is the same on each call,
// so every iteration overwrites the last file.
QString outputPath() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.pdf"));
}

// Counts the image dictionaries in the raw bytes of the file, which shows whether the logo was
// stored once or again for each page. A file that cannot be opened gives -1, and that value goes
// into the counter as it is.
int imageObjects(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count("/Subtype /Image"));
}

// Must run after the timing loop: it reads the pages left by the last prepare() and the file at
// path. It takes page 0 as the sample, so at least one page must have been prepared.
void reportPages(benchmark::State& state, double pages, const QString& path) {
    // A rate counter is divided by the measured time, so pages has to be the sum over all
    // iterations and not the count of one run.
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
    state.counters["image_objects"] = imageObjects(path);
    // What one page holds: texts drawn, frame sides and lines laid out, and
    // the rules drawn for them once touching ones are joined.
    const std::shared_ptr<const PreparedPage> page = fixture().report.prepared().page(0);
    int texts = 0, sides = 0;
    for (const DrawOp& op : page->ops) {
        // A line counts as one side and then leaves through the check below, since it is not a
        // text.
        if (op.kind == DrawOp::Kind::Line)
            ++sides;
        if (op.kind != DrawOp::Kind::Text)
            continue;
        // An empty memo adds no text, yet its frame is still counted below, as with the box F5 in
        // the footer.
        texts += !op.text.isEmpty();
        for (unsigned side : {FrameLeft, FrameRight, FrameTop, FrameBottom})
            sides += (op.frame & side) != 0;
    }
    state.counters["texts_per_page"] = texts;
    state.counters["sides_per_page"] = sides;
    // The joined rules are there to count only on a finished page; otherwise the number of sides
    // stands in for them.
    state.counters["rules_per_page"] = page->finished ? double(page->rules.size()) : sides;
}

// The engine: run the layout over the datasets, then write the PDF.
void BM_PrepareAndWritePdf(benchmark::State& state) {
    Fixture& f = fixture();
    double pages = 0;
    for (auto _ : state) {
        f.report.prepare();
        exportPdf(f.report.prepared(), outputPath());
        pages += f.report.prepared().pageCount();
    }
    reportPages(state, pages, outputPath());
}

// Runs the same layout without the export, so the difference from BM_PrepareAndWritePdf shows what
// writing the PDF costs.
void BM_PrepareOnly(benchmark::State& state) {
    Fixture& f = fixture();
    double pages = 0;
    for (auto _ : state) {
        f.report.prepare();
        pages += f.report.prepared().pageCount();
    }
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

// The floor's page: the layout above drawn by hand. Millimetres are from the
// printable area's top-left corner, band by band; units are 1/96 inch.
constexpr double kLeftMm = 10;
constexpr double kTopMm = 5;
// Both gaps are in units, not millimetres, and are taken off at each side of a box, so a cell
// loses 4 units of width and 2 of height.
constexpr double kGapX = 2;  // a cell's text inside its box
constexpr double kGapY = 1;

// Matches the resolution of 96 set on the writer, so one unit is one painter unit: 25.4 mm gives
// 96, and the 10 mm margin about 37.8.
double units(double mm) {
    return mm * 96.0 / 25.4;
}

struct FloorFont {
    QFont font;
    QFontMetricsF metrics;
    FloorFont(int pixels, bool bold) : font(QStringLiteral("Arial")), metrics(font) {
        font.setPixelSize(pixels);
        font.setBold(bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        // Metrics describe the font as it was when they were made, so they are rebuilt after the
        // size, weight and kerning are set. Those from the initialiser list would measure the
        // plain default.
        metrics = QFontMetricsF(font);
    }
};

// Every rule of a page once, touching sides of neighbouring cells as one,
// half a unit longer at each end so that corners close.
std::vector<QLineF> floorRules() {
    // Positions are those of build(), added up from the top margin, and 39 rules result. They are
    // the same for every page, so the writer computes them once.
    std::vector<QLineF> rules;
    auto across = [&](double y, double from, double to) {
        rules.emplace_back(units(kLeftMm + from) - 0.5, units(kTopMm + y),
                           units(kLeftMm + to) + 0.5, units(kTopMm + y));
    };
    auto down = [&](double x, double from, double to) {
        rules.emplace_back(units(kLeftMm + x), units(kTopMm + from) - 0.5, units(kLeftMm + x),
                           units(kTopMm + to) + 0.5);
    };
    // Titles of the employee (open at the bottom).
    across(25, 0, 195);
    for (double x : {0, 25, 165, 195})
        down(x, 25, 30);
    // Position and cost centre.
    for (double y : {35, 39}) {
        across(y, 20, 100);
        across(y, 120, 195);
    }
    for (double x : {20, 100, 120, 195})
        down(x, 35, 39);
    // Column titles and the 36 lines below them, as one table.
    across(40, 0, 195);
    across(46, 0, 195);
    // Each column edge is one rule through the titles and all 36 rows: 40 to 46 mm, then 36 * 5 mm
    // more to 226.
    for (double x : {0, 79, 104, 120, 145, 170, 195})
        down(x, 40, 226);
    // Footer: the line, the totals row, the net amount and the remarks.
    across(226, 0, 195);
    across(227, 0, 170);
    across(232, 0, 170);
    for (double x : {0, 104, 120, 145, 170})
        down(x, 227, 232);
    // The footer starts at 226, so its box from 7 to 15 mm becomes 233 to 241, and the remarks
    // start at 226 + 16 + 1 = 243.
    across(233, 0, 195);
    across(241, 0, 195);
    for (double x : {0, 160, 195})
        down(x, 233, 241);
    across(243, 0, 195);
    across(255.89, 0, 195);
    down(0, 243, 255.89);
    down(195, 243, 255.89);
    return rules;
}

// Draws on a painter it does not own, which must outlive it. One object serves the whole document,
// since the pen and font stay set from page to page.
class FloorPage {
  public:
    int texts = 0;

    // Rules one unit wide with flat ends, which the writer strokes as lines.
    explicit FloorPage(QPainter& painter) : painter_(painter) {
        QPen pen(Qt::black);
        pen.setWidthF(1.0);
        pen.setCapStyle(Qt::FlatCap);
        painter_.setPen(pen);
    }

    // One line of text in a cell's box, at the left or right, top or centre.
    void text(const FloorFont& font, double left, double right, double top, double height,
              const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
        // The inner box comes first and both alignments work within it. Text is neither clipped
        // nor wrapped, so callers pass only what fits on one line.
        const QRectF box(units(kLeftMm + left) + kGapX, units(kTopMm + top) + kGapY,
                         units(right - left) - 2 * kGapX, units(height) - 2 * kGapY);
        // Right-aligned text starts at the right edge less its own width. This is why the metrics
        // must match the font that is drawn.
        const double x = align & Qt::AlignRight ? box.right() - font.metrics.horizontalAdvance(text)
                                                : box.left();
        // drawText takes the baseline, not the top of the text, so the ascent is added in both
        // cases.
        const double y =
            (align & Qt::AlignVCenter ? box.top() + (box.height() - font.metrics.height()) / 2
                                      : box.top()) +
            font.metrics.ascent();
        // The font is set again only when it changes. Fonts are told apart by address, so each
        // must stay alive and unaltered while the page is in use, and nothing else may set the
        // painter's font.
        if (current_ != &font) {
            painter_.setFont(font.font);
            current_ = &font;
        }
        painter_.drawText(QPointF(x, y), text);
        ++texts;
    }

  private:
    QPainter& painter_;
    const FloorFont* current_ = nullptr;
};

// The locale is fixed so that the output does not depend on the machine's settings: 80000001 with
// no decimals reads 80,000,001, and 2500001 with two reads 2,500,001.00.
QString grouped(double value, int decimals) {
    static const QLocale english(QLocale::English);
    return english.toString(value, 'f', decimals);
}

// The floor: the same pages drawn with plain QPainter calls. Returns the
// texts drawn on a page.
int writeFloorPdf(const QString& path) {
    // The statics are built in the first call only, so later iterations do not pay for them.
    // Decoding the PNG and creating the writer happen on every call and are part of the measured
    // time.
    static const QByteArray png = logoPng();
    static const std::vector<QLineF> rules = floorRules();
    // Pixel sizes are the report's points at 96 per inch, rounded: 8 pt is 10.67 and becomes 11, 9
    // pt is 12, and 10 pt is 13.33 and becomes 13.
    static const FloorFont regular8(11, false), bold8(11, true), bold9(12, true), bold10(13, true);
    const QImage logo = QImage::fromData(png);
    // The logo keeps its proportions, centred in its box.
    const QRectF logoBox(units(kLeftMm), units(kTopMm + 1.06), units(35), units(21));
    // The 640 by 400 image has a ratio of 1.6 and the box 35 by 21 mm, so height is the limit: the
    // logo becomes 33.6 mm wide and leaves 0.7 mm free on each side.
    QRectF logoRect(QPointF(), QSizeF(logo.size()).scaled(logoBox.size(), Qt::KeepAspectRatio));
    logoRect.moveCenter(logoBox.center());
    QPdfWriter writer(path);
    writer.setResolution(96);
    // An exact match keeps the size at 216 by 279 mm instead of letting it snap to the nearly
    // equal Letter format.
    writer.setPageSize(
        QPageSize(QSizeF(216, 279), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    // With no margins the origin is the corner of the paper, and kLeftMm and kTopMm are added by
    // hand in each position.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    FloorPage page(painter);
    const QString company = QStringLiteral("Compañía de Pruebas S.A.S.");
    const QString nit = QStringLiteral("NIT: 900.123.456-7");
    for (int s = 1; s <= kSlips; ++s) {
        // The painter opens the first page itself. Asking for a new one only before the later
        // slips avoids a blank page at either end.
        if (s > 1)
            writer.newPage();
        // Reset on each page, so that the value returned at the end is the count for one page,
        // 245, and not for the document.
        page.texts = 0;
        painter.drawImage(logoRect, logo);
        page.text(bold9, 35, 194, 0, 4, company);
        page.text(bold8, 35, 85, 8, 4, nit);
        page.text(bold10, 110.35, 161.35, 8, 4, QStringLiteral("Comprobante de Nómina No."));
        page.text(bold10, 164.35, 176.35, 7, 4, QString::number(s),
                  Qt::AlignRight | Qt::AlignVCenter);
        // Only the lines that fit whole: the second line of this one does not.
        page.text(regular8, 35, 55, 13.74, 4, QStringLiteral("Consignado"));
        page.text(regular8, 145, 194, 13.74, 4,
                  QStringLiteral("DE   01/nov/2024   al  30/nov/2024"));
        page.text(regular8, 145, 162, 19.26, 4, QStringLiteral("Cuenta No."));
        page.text(bold8, 0, 25, 25, 5, QStringLiteral("Identificación"));
        page.text(bold8, 25, 165, 25, 5, QStringLiteral("Nombres"));
        page.text(bold8, 165, 195, 25, 5, QStringLiteral("Sueldo Básico"));
        page.text(bold8, 0, 25, 30, 5, grouped(double(employeeId(s)), 0));
        page.text(bold8, 25, 165, 30, 5, QStringLiteral("Pérez Gómez María José"));
        page.text(bold8, 165, 195, 30, 5, grouped(salary(s), 2));
        page.text(bold8, 20, 100, 35, 4, QStringLiteral("Analista de nómina"));
        page.text(bold8, 120, 195, 35, 4, QStringLiteral("Administración"));
        const char* columns[] = {
            "DESCRIPCIÓN CONCEPTO", "IBC", "CANTIDAD", "DEVENGADO", "DEDUCIDO", "SALDOS"};
        const double xs[] = {0, 79, 104, 120, 145, 170, 195};
        for (int i = 0; i < 6; ++i)
            page.text(bold8, xs[i], xs[i + 1], 40, 6, QString::fromUtf8(columns[i]));
        for (int l = 1; l <= kLines; ++l) {
            const LineValues v = lineValues(l);
            const double top = 46 + 5 * (l - 1);
            const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
            page.text(regular8, xs[0], xs[1], top, 5, v.name, Qt::AlignVCenter);
            // In the order of the columns after the name, so amount i goes into the cell from xs[i
            // + 1] to xs[i + 2]. Rounding takes halves away from zero: 123456.5 is drawn as
            // 123,457.
            const double amounts[] = {v.total, v.quantity, v.debit, v.credit, v.balance};
            for (int i = 0; i < 5; ++i)
                page.text(regular8, xs[i + 1], xs[i + 2], top, 5,
                          grouped(std::round(amounts[i]), 0), right);
        }
        page.text(bold8, 0, 104, 227, 5, QStringLiteral("FIRMA :"));
        page.text(bold8, 104, 120, 227, 5, QStringLiteral("TOTALES"));
        page.text(bold8, 120, 145, 227, 5, QStringLiteral("$ 12.345.678,00"));
        page.text(bold8, 145, 170, 227, 5, QStringLiteral("$ 345.678,00"));
        page.text(bold8, 0, 20, 233, 8, QStringLiteral("Neto a Pagar"), Qt::AlignVCenter);
        page.text(bold8, 20, 160, 233.06, 8, QStringLiteral("DOCE MILLONES DE PESOS M/CTE"),
                  Qt::AlignVCenter);
        page.text(bold8, 160, 195, 233, 8, QStringLiteral("$ 12.000.000,00"));
        page.text(regular8, 0, 195, 243, 12.89,
                  QStringLiteral("Mensaje institucional para todos los empleados de la "
                                 "compañía."));
        painter.drawLines(rules.data(), int(rules.size()));
    }
    // Ending the painter completes the PDF, so the file can be read for its images as soon as this
    // returns.
    painter.end();
    return page.texts;
}

void BM_FloorPaintOnPdfWriter(benchmark::State& state) {
    // A separate name in the same temporary directory keeps this file from overwriting the
    // engine's.
    const QString path = outputPath() + QStringLiteral(".floor.pdf");
    double pages = 0;
    int texts = 0;
    for (auto _ : state) {
        texts = writeFloorPdf(path);
        pages += kSlips;
    }
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
    state.counters["image_objects"] = imageObjects(path);
    state.counters["texts_per_page"] = texts;
    // Built again outside the timing loop, just to be counted.
    state.counters["rules_per_page"] = double(floorRules().size());
}

// A fixed count replaces the library's own search for a number of iterations, so all three
// benchmarks run over the same number of pages, 3,000 for the floor.
BENCHMARK(BM_PrepareAndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrepareOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorPaintOnPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin on construction.
    // Offscreen allows a run without a display, while a value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The bound ensures that a path follows the flag; a flag given last is passed on to the
    // benchmark library. The first flag found decides, writes one file and ends the program
    // without timing anything.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--floor-pdf") == 0) {
            writeFloorPdf(QString::fromLocal8Bit(argv[i + 1]));
            return 0;
        }
        if (std::strcmp(argv[i], "--pdf") == 0) {
            fixture().report.prepare();
            exportPdf(fixture().report.prepared(), QString::fromLocal8Bit(argv[i + 1]));
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
