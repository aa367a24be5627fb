/*
 * Runs report requests against a demo server and checks the three stages they pass through: the
 * statement built from the selection's text, the slip rows in CdsReporte and the detail rows in
 * CdsReporteD. Most tests put a selection statement straight into the module and call the report
 * handler; one goes through the selection dialog and then fires the form's own triggers. Errors do
 * not reach the test as exceptions but as messages, so each request is followed by takeMessages(),
 * which also keeps one request's messages out of the next check.
 */
#include <QAction>
#include <QCheckBox>

#include "server/demo_seed.h"
#include "shell/progress_window.h"
#include "tests/payslip/module_fixture.h"

namespace {

namespace demo = zx::server::demo;
using payslip::test::ModuleFixture;

// Separates the lines in commandText(); none follows the last line, so the expected text below is
// joined the same way.
const QString CRLF = QStringLiteral("\r\n");

class ReportRequestTest : public ModuleFixture {
  protected:
    // The dataset is closed before its text is replaced and is not reopened here. The tests that
    // use this helper look at the report built from the text, not at the rows of the selection.
    void setSelection(const QStringList& lines) {
        zx::SClientDataSet& preno = *module->QryNmPreno;
        preno.close();
        preno.setSql(lines);
    }

    void request() {
        // Calls the handler directly, with the preview button as sender. The guard turns an
        // exception into a message, so a refused statement does not end the test.
        zx::application().guard([this] { form->BitBtnReporte(form->BitBtnPrelimin); });
    }

    // The lines copied from the selection: between the select and the group
    // lines of the report statement.
    QStringList copied() {
        const QStringList lines = module->QryReportes->sql();
        // One line goes at the front (select) and two at the back (group, order), hence size - 3.
        // A one-line selection gives a report of 4 lines, so mid(1, 1) returns just its from line;
        // with 3 lines nothing is left and the list is empty.
        return lines.mid(1, lines.size() - 3);
    }

    // The field must belong to CdsReporteD, because its index is used as the position in each of
    // that dataset's records. No rows give 0.
    double total(zx::Field* field) {
        double sum = 0;
        module->CdsReporteD->forEachRecord(
            [&](const zx::Record& r) { sum += r[size_t(field->index())].toDouble(); });
        return sum;
    }
};

// With the box checked, cod_conc also stands in for sec_conc and val_tota is summed, so neither
// sec_conc nor val_tota is a grouping key. Unchecked, both are keys and rows that differ in them
// stay apart. The double and trailing spaces belong to the compared text.
TEST_F(ReportRequestTest, StatementTextsFollowTheGroupingBox) {
    struct Case {
        bool agrupa;
        QString select;
        QString group;
        QString order;
    };
    const Case cases[] = {
        {true,
         "select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, cod_conc as sec_conc, "
         "sum(val_tota) AS VAL_TOTA, fec_acum,  sum(val_acum) AS val_acum,  sum(can_acum) AS "
         "can_acum ",
         "group by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, fec_acum ",
         "order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc "},
        {false,
         "select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, fec_acum,  "
         "sum(val_acum) AS val_acum,  sum(can_acum) AS can_acum ",
         "group by  cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, "
         "fec_acum ",
         "order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agrupa ? "grouped" : "not grouped");
        // Only the part from "from" onwards should reach the report; the "select * " before it is
        // replaced by the report's own column list.
        setSelection({QStringLiteral(
            "select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA")});
        form->ChkAgruparConceptosstandar->setChecked(c.agrupa);
        request();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(
            module->QryReportes->commandText().toStdString(),
            (c.select + CRLF + "from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA" +
             CRLF + c.group + CRLF + c.order)
                .toStdString());
        EXPECT_TRUE(module->QryReportes->active());
        // The text alone could be right and still select nothing, so the request must also produce
        // slips.
        EXPECT_GT(module->CdsReporte->recordCount(), 0);
    }
}

TEST_F(ReportRequestTest, TheSelectionIsCopiedFromItsFromUpToItsOrder) {
    // "SELECT " has 7 characters and the columns 40 times 8, together 327. With the space that
    // follows, FROM starts at index 328.
    const QString longColumns = QStringLiteral("cod_empr").repeated(40).insert(0, "SELECT ");
    struct Case {
        const char* what;
        QStringList selection;
        QStringList expected;
    };
    // The copy keeps the case it finds and cuts the text at ORDER without dropping the line. An
    // ORDER BY on a line of its own therefore leaves an empty last line, and in the one-line
    // selection the space before ORDER stays. The FROM inside a sub-query does not start the copy
    // anew.
    const Case cases[] = {
        {"lines",
         {"SELECT *", "FROM NM_PRENO", "WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA",
          "AND COD_EMPL = 5", "ORDER BY COD_EMPL"},
         {"FROM NM_PRENO", "WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA", "AND COD_EMPL = 5",
          ""}},
        {"one line",
         {"SELECT * FROM NM_PRENO WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND COD_EMPL = 5 "
          "ORDER BY COD_EMPL"},
         {"FROM NM_PRENO WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND COD_EMPL = 5 "}},
        {"FROM beyond the 300th character",
         {longColumns +
          " FROM nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA AND cod_empl = 5"},
         {"FROM nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA AND cod_empl = 5"}},
        {"sub-query on a later line",
         {"SELECT * from nm_preno", "WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA",
          "AND cod_empl IN (SELECT cod_empl FROM bi_emple WHERE cod_empr = 9)"},
         {"from nm_preno", "WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA",
          "AND cod_empl IN (SELECT cod_empl FROM bi_emple WHERE cod_empr = 9)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSelection(c.selection);
        request();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(copied(), c.expected);
        // These conditions match no row of the payroll. Together with the empty message list this
        // shows that the server accepted the copied text and simply found nothing.
        EXPECT_EQ(module->CdsReporte->recordCount(), 0);
    }
}

// A selection without FROM leaves a statement the server refuses: nothing is
// prepared and the slips of the last request stay.
TEST_F(ReportRequestTest, AStatementTheServerRefusesKeepsTheLastSlips) {
    setSelection(
        {QStringLiteral("select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA")});
    request();
    const int slips = module->CdsReporte->recordCount();
    // With no slips to begin with, the comparison after the refused request would hold trivially.
    ASSERT_GT(slips, 0);
    setSelection({});
    request();
    // Only the select, group and order texts are left.
    EXPECT_EQ(module->QryReportes->sql().size(), 3);
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_EQ(module->CdsReporte->recordCount(), slips);
    // The progress window must be gone after a failed request too.
    EXPECT_EQ(FrmProgress, nullptr);
}

// The known employee of the demo payroll through the selection dialog, then
// each of the four report triggers.
TEST_F(ReportRequestTest, EveryTriggerPreparesTheKnownEmployeesSlip) {
    ASSERT_TRUE(selectWith(QStringLiteral("Identificación"), QStringLiteral("="),
                           zx::floatToText(demo::kKnownEmployee)));
    ASSERT_TRUE(takeMessages().isEmpty());
    // The two buttons and the two menu actions must give the same result, so one set of checks
    // serves all four.
    const std::function<void()> triggers[] = {
        [this] { form->BitBtnPrelimin->Click(); },
        [this] { form->BitBtnImprimir->Click(); },
        [this] { form->PresentacinPreliminar1->trigger(); },
        [this] { form->Imprimir1->trigger(); },
    };
    for (const auto& trigger : triggers) {
        // Emptied before each trigger; otherwise the slip of the previous one would satisfy the
        // checks even if this trigger did nothing.
        module->CdsReporte->emptyDataSet();
        trigger();
        EXPECT_TRUE(takeMessages().isEmpty());
        // Fatal on failure, because the field reads below need a current record.
        ASSERT_EQ(module->CdsReporte->recordCount(), 1);
        module->CdsReporte->first();
        EXPECT_EQ(module->CdsReporteCOD_EMPL->asFloat(), demo::kKnownEmployee);
        EXPECT_EQ(module->CdsReporteNRO_CONT->asString(), QLatin1String(demo::kKnownContract));
        EXPECT_EQ(module->CdsReporteSUE_BASI->asFloat(), demo::kKnownSalary);
        EXPECT_EQ(module->CdsReporteNOM_CUEN->asString(), QStringLiteral("BANCOLOMBIA"));
        EXPECT_EQ(total(module->CdsReporteDVAL_ACUMD), demo::kKnownEarnings);
        EXPECT_EQ(total(module->CdsReporteDVAL_ACUMC), demo::kKnownDeductions);
        // Each row of the report statement becomes one detail row, none merged or lost.
        EXPECT_EQ(module->CdsReporteD->recordCount(), module->QryReportes->recordCount());
        EXPECT_EQ(FrmProgress, nullptr);
        QStringList names;
        QList<double> saldos;
        module->CdsReporteD->forEachRecord([&](const zx::Record& r) {
            names << r[size_t(module->CdsReporteDNOM_CONC->index())].toText().trimmed();
            const zx::Value saldo = r[size_t(module->CdsReporteDVAL_SALD->index())];
            // Rows without a balance are left out, so the list ends up with the loan's rows alone.
            if (!saldo.isNullOrEmpty()) {
                saldos << saldo.toDouble();
            }
        });
        // Pension names the former entity of an account that starts next month.
        EXPECT_TRUE(names.contains(QStringLiteral("APORTE PENSIÓN COLFONDOS")));
        EXPECT_TRUE(names.contains(QStringLiteral("APORTE SALUD EPS SURA")));
        // The loan's balance of 3,000,000, less each of its two payments in turn.
        std::sort(saldos.begin(), saldos.end());
        // Sorted first, so the order of the detail rows does not matter. Each payment is 250,000:
        // 3,000,000 less one is 2,750,000, less both 2,500,000.
        EXPECT_EQ(saldos, (QList<double>{2500000, 2750000}));
    }
}

}  // namespace
