#pragma once

// Slips written into the fixture payroll, a report request that shows one of
// the two layouts, and the prepared pages read back as band flows and texts.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "platform/report/pdf_export.h"
#include "platform/report/preview_window.h"
#include "platform/report/units.h"
#include "tests/payslip/slip_fixture.h"

namespace payslip::test {

// A suite root of its own (VARSIL_ROOT) whose textos.ini has no currency
// section, so that amounts are spelled with the default words; the former
// root is back when this goes.
class TextosRoot {
  public:
    TextosRoot() {
        hadRoot_ = qEnvironmentVariableIsSet("VARSIL_ROOT");
        previousRoot_ = qgetenv("VARSIL_ROOT");
        qputenv("VARSIL_ROOT", QFile::encodeName(dir_.path()));
        QDir(dir_.path()).mkpath(QStringLiteral("Version"));
        QFile textos(dir_.filePath(QStringLiteral("Version/textos.ini")));
        EXPECT_TRUE(textos.open(QIODevice::WriteOnly));
        textos.write("[GRILLA]\n");
    }
    ~TextosRoot() {
        if (hadRoot_) {
            qputenv("VARSIL_ROOT", previousRoot_);
        } else {
            qunsetenv("VARSIL_ROOT");
        }
    }
    TextosRoot(const TextosRoot&) = delete;
    TextosRoot& operator=(const TextosRoot&) = delete;

    QString filePath(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    bool hadRoot_ = false;
    QByteArray previousRoot_;
};

inline void closePreviews() {
    QList<QPointer<zx::report::PreviewWindow>> previews;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<zx::report::PreviewWindow*>(w)) {
            previews << preview;
        }
    }
    for (const QPointer<zx::report::PreviewWindow>& preview : previews) {
        delete preview.data();
    }
}

class LayoutFixture : public SlipFixture {
  protected:
    void TearDown() override {
        closePreviews();
        SlipFixture::TearDown();
    }

    // Slip i (employee 1001 + i, contract C1) gets lineCounts[i] earnings of
    // concept 1, sequences 1.., amounts 1000, 2000, ...
    static void writeSlips(const std::vector<int>& lineCounts) {
        FixturePayroll p;
        for (size_t i = 0; i < lineCounts.size(); ++i) {
            const double empleado = 1001 + double(i);
            p.employee(empleado, "ANA MARIA", "LOPEZ", "A1");
            p.contract(empleado, "C1", "PRO001", 10, 1500000);
            for (int j = 1; j <= lineCounts[i]; ++j) {
                p.movement({.empleado = empleado,
                            .contrato = "C1",
                            .concepto = 1,
                            .secuencia = j,
                            .cantidad = 1,
                            .valor = 1000.0 * j});
            }
        }
    }

    // The report request with "Página" as given; the layout it showed.
    zx::report::Report& show(bool pagina, Request r = {.saldos = false}) {
        form->ChkPagina->setChecked(pagina);
        request(r);
        return pagina ? *module->frxRPlinPage : *module->frxRPlinz;
    }

    // Band names of one page in print order, the header block and runs of
    // lines folded: "H D3 V F GF O G".
    static QString flow(const zx::report::PreparedPage& page) {
        QStringList out;
        int lines = 0;
        auto flush = [&] {
            if (lines > 0) {
                out << QStringLiteral("D%1").arg(lines);
            }
            lines = 0;
        };
        for (const zx::report::PrintedBand& b : page.bands) {
            const QString& n = b.name;
            if (n == u"DetailData1") {
                ++lines;
                continue;
            }
            flush();
            if (n == u"MasterData1" || n == u"Header1" || n == u"Child2" || n == u"Child3" ||
                n == u"Child4" || n == u"Child5" || n == u"Ch_Titulos") {
                continue;
            }
            static const QHash<QString, QString> shortNames{
                {QStringLiteral("GrH_Empleado"), QStringLiteral("H")},
                {QStringLiteral("Ch_Vacia"), QStringLiteral("V")},
                {QStringLiteral("Footer1"), QStringLiteral("F")},
                {QStringLiteral("Ch_Pie_Vacia"), QStringLiteral("PV")},
                {QStringLiteral("GroupFooter2"), QStringLiteral("GF")},
                {QStringLiteral("Ch_Obser"), QStringLiteral("O")},
                {QStringLiteral("Child6"), QStringLiteral("G")},
            };
            out << shortNames.value(n, n);
        }
        flush();
        return out.join(QLatin1Char(' '));
    }

    static QString flow(const zx::report::PreparedReport& report) {
        QStringList pages;
        for (int p = 0; p < report.pageCount(); ++p) {
            pages << flow(*report.page(p));
        }
        return pages.join(QStringLiteral(" | "));
    }

    // Heights in millimetres of every print of a band, in order.
    static std::vector<double> heightsMm(const zx::report::PreparedReport& report,
                                         const QString& band) {
        std::vector<double> out;
        for (int p = 0; p < report.pageCount(); ++p) {
            for (const zx::report::PrintedBand& b : report.page(p)->bands) {
                if (b.name == band) {
                    out.push_back(zx::report::toMm(b.height));
                }
            }
        }
        return out;
    }

    // The prepared pages as PDF, read back by pdftotext (one string per
    // page, in reading order, or empty when the tool fails).
    QStringList pdfPages(const zx::report::PreparedReport& report, const QString& name) {
        const QString pdf = root_.filePath(name + QStringLiteral(".pdf"));
        zx::report::exportPdf(report, pdf);
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
            return {};
        }
        QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QChar(0x0C));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
            pages.removeLast();
        }
        return pages;
    }

    TextosRoot root_;
};

}  // namespace payslip::test
