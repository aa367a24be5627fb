// Prepares and writes to PDF 1,000 pages of a one-slip-per-page layout of 36
// lines with the company logo on every page, and, in the same run, the
// floor: painting the same prepared pages straight onto a QPdfWriter.
//
//   report_bench [--pdf out.pdf] [google benchmark flags]

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "platform/data/client_dataset.h"
#include "platform/report/pdf_export.h"
#include "platform/report/report.h"

namespace {

using namespace zx;
using namespace zx::report;

constexpr int kSlips = 1000;
constexpr int kLines = 36;

QByteArray logoPng() {
    QImage image(640, 400, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Fixture {
    ClientDataSet slips;
    ClientDataSet lines;
    ClientDataSet company;
    Report report{QStringLiteral("frxBench")};
    int voucher = 0;

    Fixture() {
        company.addField({QStringLiteral("NOM_EMPR"), FieldType::String, 90});
        company.addField({QStringLiteral("NIT_EMPR"), FieldType::String, 20});
        company.addField({QStringLiteral("BMP_REPO"), FieldType::Blob});
        company.createDataSet();
        company.append();
        company.fieldByName(QStringLiteral("NOM_EMPR")).setAsString("Compañía de Pruebas S.A.S.");
        company.fieldByName(QStringLiteral("NIT_EMPR")).setAsString("900.123.456-7");
        company.fieldByName(QStringLiteral("BMP_REPO")).setValue(Value(logoPng()));
        company.post();

        slips.addField({QStringLiteral("COD_EMPL"), FieldType::Float});
        slips.addField({QStringLiteral("NOM_EMPL"), FieldType::String, 40});
        slips.addField({QStringLiteral("APE_EMPL"), FieldType::String, 40});
        slips.addField({QStringLiteral("SUE_BASI"), FieldType::Float});
        slips.addField({QStringLiteral("NOM_CARG"), FieldType::String, 40});
        slips.addField({QStringLiteral("NOM_CCOS"), FieldType::String, 90});
        slips.createDataSet();
        lines.addField({QStringLiteral("COD_EMPL"), FieldType::Float});
        lines.addField({QStringLiteral("NOM_CONC"), FieldType::String, 40});
        lines.addField({QStringLiteral("VAL_TOTA"), FieldType::Float});
        lines.addField({QStringLiteral("CAN_ACUM"), FieldType::Float});
        lines.addField({QStringLiteral("VAL_ACUMD"), FieldType::Float});
        lines.addField({QStringLiteral("VAL_ACUMC"), FieldType::Float});
        lines.addField({QStringLiteral("VAL_SALD"), FieldType::Float});
        lines.createDataSet();
        for (int s = 1; s <= kSlips; ++s) {
            slips.append();
            slips.fieldByName(QStringLiteral("COD_EMPL")).setAsFloat(80000000 + s);
            slips.fieldByName(QStringLiteral("NOM_EMPL")).setAsString("María José");
            slips.fieldByName(QStringLiteral("APE_EMPL")).setAsString("Pérez Gómez");
            slips.fieldByName(QStringLiteral("SUE_BASI")).setAsFloat(2500000 + s);
            slips.fieldByName(QStringLiteral("NOM_CARG")).setAsString("Analista de nómina");
            slips.fieldByName(QStringLiteral("NOM_CCOS")).setAsString("Administración");
            slips.post();
            for (int l = 1; l <= kLines; ++l) {
                lines.append();
                lines.fieldByName(QStringLiteral("COD_EMPL")).setAsFloat(80000000 + s);
                lines.fieldByName(QStringLiteral("NOM_CONC"))
                    .setAsString(QStringLiteral("CONCEPTO DE NÓMINA %1").arg(l));
                lines.fieldByName(QStringLiteral("VAL_TOTA")).setAsFloat(1000000 + l);
                lines.fieldByName(QStringLiteral("CAN_ACUM")).setAsFloat(l);
                lines.fieldByName(QStringLiteral("VAL_ACUMD")).setAsFloat(l % 2 ? 123456.5 * l : 0);
                lines.fieldByName(QStringLiteral("VAL_ACUMC")).setAsFloat(l % 2 ? 0 : 4567.25 * l);
                lines.fieldByName(QStringLiteral("VAL_SALD")).setAsFloat(0);
                lines.post();
            }
        }
        slips.afterScroll = [this](Dataset& d) {
            const double id = d.fieldByName(QStringLiteral("COD_EMPL")).asFloat();
            if (id <= 0)
                return;
            lines.setFiltered(false);
            lines.setFilter(QStringLiteral("COD_EMPL =%1").arg(qint64(id)));
            lines.setFiltered(true);
        };
        build();
    }

    Memo& memo(Band& band, const char* name, double left, double right, double top, double height,
               const QString& text, double points = 8, bool bold = false) {
        Memo& m = band.addMemo(QString::fromLatin1(name), left, top, right - left, height);
        m.setText(text);
        m.setFont(points, bold);
        return m;
    }

    void build() {
        Report& r = report;
        r.addDatasetLink(QStringLiteral("CdsReporte"), &slips);
        r.addDatasetLink(QStringLiteral("CdsReporteD"), &lines);
        r.addDatasetLink(QStringLiteral("QryGnEmpre"), &company);
        Page& page = r.page();
        page.setPaper(216, 279);
        page.setMargins(10, 10, 5, 5);
        page.setOnBeforePrint(QStringLiteral("Page1OnBeforePrint"));
        Band& master = page.addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
        master.setDataLink(QStringLiteral("CdsReporte"));

        Band& head = page.addBand(BandKind::GroupHeader, QStringLiteral("GrH_Empleado"));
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
        memo(head, "MmoNroComp", 164.35, 176.35, 7, 4, {}, 10, true)
            .setAlignment(HAlign::Right, VAlign::Center);
        memo(head, "Memo5", 35, 55, 13.74, 4, "Consignado en");
        memo(head, "MmoRango", 145, 194, 13.74, 4, "DE   01/nov/2024   al  30/nov/2024");
        memo(head, "Memo7", 145, 162, 19.26, 4, "Cuenta No.");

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
        const double x2[] = {0, 25, 165, 195};
        for (int i = 0; i < 3; ++i) {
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
        child("Child5", 1);
        Band& titles = child("Ch_Titulos", 6);
        const char* columns[] = {
            "DESCRIPCIÓN CONCEPTO", "IBC", "CANTIDAD", "DEVENGADO", "DEDUCIDO", "SALDOS"};
        const double xs[] = {0, 79, 104, 120, 145, 170, 195};
        for (int i = 0; i < 6; ++i)
            memo(titles, "C", xs[i], xs[i + 1], 0, 6, QString::fromUtf8(columns[i]), 8, true)
                .setFrame(FrameAll);

        Band& detail = page.addBand(BandKind::DetailData, QStringLiteral("DetailData1"));
        detail.setDataLink(QStringLiteral("CdsReporteD"));
        detail.setMaster(&master);
        detail.addGroup(&head);
        detail.setHeightMm(5);
        const char* fields[] = {"NOM_CONC",  "VAL_TOTA",  "CAN_ACUM",
                                "VAL_ACUMD", "VAL_ACUMC", "VAL_SALD"};
        for (int i = 0; i < 6; ++i) {
            Memo& m =
                detail.addMemo(QString::fromLatin1(fields[i]), xs[i], 0, xs[i + 1] - xs[i], 5);
            m.setDataField(QStringLiteral("CdsReporteD"), QString::fromLatin1(fields[i]));
            m.setFont(8);
            m.setFrame(FrameLeft | FrameRight);
            m.setAlignment(i == 0 ? HAlign::Justify : HAlign::Right, VAlign::Center);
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
        memo(foot, "F5", 0, 195, 7, 8, {}, 9).setFrame(FrameAll);
        memo(foot, "F6", 0, 20, 7, 8, "Neto a Pagar", 8, true)
            .setAlignment(HAlign::Justify, VAlign::Center);
        memo(foot, "MmoMontoEscrito", 20, 160, 7.06, 8, "DOCE MILLONES DE PESOS M/CTE", 8, true)
            .setAlignment(HAlign::Justify, VAlign::Center);
        memo(foot, "MmNeto", 160, 195, 7, 8, "$ 12.000.000,00", 8, true).setFrame(FrameAll);
        Band& obser = page.addBand(BandKind::Child, QStringLiteral("Ch_Obser"));
        obser.setHeightMm(13.89);
        foot.setChild(&obser);
        memo(obser, "MmoObser", 0, 195, 1, 12.89,
             "Mensaje institucional para todos los empleados de la compañía.")
            .setFrame(FrameAll);

        r.bindEvent(QStringLiteral("Page1OnBeforePrint"), [this](ReportObject&) { voucher = 1; });
        r.bindEvent(QStringLiteral("GrH_EmpleadoOnBeforePrint"), [this](ReportObject&) {
            report.memo(QStringLiteral("MmoNroComp")).setText(QString::number(voucher++));
        });
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

QString outputPath() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.pdf"));
}

int imageObjects(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count("/Subtype /Image"));
}

void reportPages(benchmark::State& state, double pages, const QString& path) {
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
    state.counters["image_objects"] = imageObjects(path);
    // What one page holds: texts drawn, and rules (frame sides and lines).
    int texts = 0, rules = 0;
    for (const DrawOp& op : fixture().report.prepared().pages.at(0).ops) {
        if (op.kind == DrawOp::Kind::Line)
            ++rules;
        if (op.kind != DrawOp::Kind::Text)
            continue;
        texts += !op.text.isEmpty();
        for (unsigned side : {FrameLeft, FrameRight, FrameTop, FrameBottom})
            rules += (op.frame & side) != 0;
    }
    state.counters["texts_per_page"] = texts;
    state.counters["rules_per_page"] = rules;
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

void BM_PrepareOnly(benchmark::State& state) {
    Fixture& f = fixture();
    double pages = 0;
    for (auto _ : state) {
        f.report.prepare();
        pages += f.report.prepared().pageCount();
    }
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

// The floor: the same drawing operations painted straight onto a writer.
void BM_FloorPaintOnPdfWriter(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.report.prepared().pageCount() == 0)
        f.report.prepare();
    const PreparedReport& prepared = f.report.prepared();
    const QString path = outputPath() + QStringLiteral(".floor.pdf");
    double pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QSizeF(216, 279), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        for (int i = 0; i < prepared.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, prepared, i);
        }
        painter.end();
        pages += prepared.pageCount();
    }
    reportPages(state, pages, path);
}

BENCHMARK(BM_PrepareAndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrepareOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorPaintOnPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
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
