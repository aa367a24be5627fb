#pragma once

// The module loaded against the fixture payroll, with the helpers that run a
// report request and read the slips back as text.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include "platform/runtime/format_settings.h"
#include "shell/progress_window.h"
#include "tests/payslip/fixture_payroll.h"
#include "tests/payslip/module_fixture.h"

namespace payslip::test {

struct Request {
    bool agrupa = false;
    bool saldos = true;
    char origen = 'P';
};

class SlipFixture : public ModuleFixture {
  protected:
    zx::test::DemoServer& server() override { return FixturePayroll::server(); }

    void SetUp() override {
        {
            FixturePayroll payroll;
            payroll.reset();
        }
        ModuleFixture::SetUp();
    }

    // The selection as the query-by-example button leaves it for company 1,
    // over the fixture month, then the request as the buttons run it.
    void request(const Request& r = {}) {
        const bool acumulados = r.origen == 'A';
        gStTablaOrigen = acumulados ? QStringLiteral("NM_ACUMU") : QStringLiteral("NM_PRENO");
        gChOrigen = QLatin1Char(r.origen);
        form->cbb1->setCurrentIndex(acumulados ? 1 : 0);
        form->ChkAgruparConceptosstandar->setChecked(r.agrupa);
        form->ChkSaldos->setChecked(r.saldos);
        gDtFechaIni = zx::DateTime::fromQDate(fixtureDay(1));
        gDtFechaFin = zx::DateTime::fromQDate(fixtureDay(31));
        zx::SClientDataSet& preno = *module->QryNmPreno;
        preno.close();
        preno.setCommandText(
            QStringLiteral("select * from %1 WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA\r\n"
                           " AND %2.COD_EMPR = 1")
                .arg(gStTablaOrigen.toLower(), gStTablaOrigen));
        preno.paramByName(QStringLiteral("FEC_INIC")).setAsDateTime(gDtFechaIni);
        preno.paramByName(QStringLiteral("FEC_FINA")).setAsDateTime(gDtFechaFin);
        preno.open();
        zx::application().guard([this] { form->BitBtnReporte(form->BitBtnPrelimin); });
    }

    static QString text(const zx::Value& value) {
        if (value.isNullOrEmpty()) {
            return QStringLiteral("-");
        }
        if (value.isNumeric()) {
            return zx::floatToText(value.toDouble());
        }
        QString t = value.toText();
        const qsizetype trimmed = t.size();
        while (t.endsWith(QLatin1Char(' '))) {
            t.chop(1);
        }
        // A name that keeps the blanks of its fixed-width column says so.
        return t.size() < trimmed ? t + QStringLiteral("[..]") : t;
    }

    // One slip record: employee, contract, cost centre and name, position and
    // name, salary, internal code, names, surnames, account, bank, branch.
    QStringList slips() {
        QStringList out;
        zx::ClientDataSet& set = *module->CdsReporte;
        set.forEachRecord([&](const zx::Record& r) {
            QStringList parts;
            for (int i = 1; i < set.fieldCount(); ++i) {
                parts << text(r[size_t(i)]);
            }
            out << parts.join(QLatin1Char('|'));
        });
        return out;
    }

    // One slip line: employee, concept, name, contribution base, quantity,
    // earning, deduction, balance.
    QStringList lines() {
        QStringList out;
        TDtmNmPlinz& m = *module;
        m.CdsReporteD->forEachRecord([&](const zx::Record& r) {
            QStringList parts;
            for (zx::Field* f :
                 {m.CdsReporteDCOD_EMPL, m.CdsReporteDCOD_CONC, m.CdsReporteDNOM_CONC,
                  m.CdsReporteDVAL_TOTA, m.CdsReporteDCAN_ACUM, m.CdsReporteDVAL_ACUMD,
                  m.CdsReporteDVAL_ACUMC, m.CdsReporteDVAL_SALD}) {
                parts << text(r[size_t(f->index())]);
            }
            out << parts.join(QLatin1Char('|'));
        });
        return out;
    }

    static int progressWindows() {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            count += qobject_cast<TFrmProgress*>(w) ? 1 : 0;
        }
        return count;
    }
};

}  // namespace payslip::test
