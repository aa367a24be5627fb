// The data module's answers to the slip layouts, on slips that the
// preparation makes out of the fixture payroll.

#include "amount_words/monto_escrito.h"
#include "tests/payslip/layout_fixture.h"

namespace {

using payslip::test::FixturePayroll;
using payslip::test::LayoutFixture;

// Calls the module's report events directly, without drawing a layout, and checks what they answer
// for value names and for the script function. Most tests write two slips, prepare them with
// request, make the first one current and then ask, since the counts and totals depend on the
// current slip. The same question can go to either layout through ask, which shows where the two
// differ. The last two tests go through the report engine and through a whole report instead, to
// check that both reach the same answers.
class ReportCallbacksTest : public LayoutFixture {
  protected:
    // Two slips: 1001 with earnings 100, 250.5 and -50 and a deduction of
    // 30; 1002 with an earning of 700 and a deduction of 70.5.
    void writeTwoSlips() {
        FixturePayroll p;
        for (double e : {1001.0, 1002.0}) {
            p.employee(e, "ANA MARIA", "LOPEZ", "A1");
            p.contract(e, "C1", "PRO001", 10, 1000000);
        }
        p.movement({.empleado = 1001, .contrato = "C1", .concepto = 1, .valor = 100});
        p.movement({.empleado = 1001, .contrato = "C1", .concepto = 3, .valor = 250.5});
        p.movement(
            {.empleado = 1001, .contrato = "C1", .concepto = 3, .secuencia = 2, .valor = -50});
        p.movement({.empleado = 1001, .contrato = "C1", .concepto = 50, .valor = 30});
        p.movement({.empleado = 1002, .contrato = "C1", .concepto = 1, .valor = 700});
        p.movement({.empleado = 1002, .contrato = "C1", .concepto = 51, .valor = 70.5});
    }

    // The first slip made current, as the master band makes it.
    void firstSlip() { module->CdsReporte->first(); }

    zx::Value ask(bool pagina, const QString& name) {
        // A text that no event gives as an answer. If it comes back, the event did not know the
        // name and left the value alone, which is different from answering with an empty text.
        zx::Value value(QStringLiteral("sin respuesta"));
        if (pagina) {
            module->frxRPlinPageGetValue(name, value);
        } else {
            module->frxRPlinzGetValue(name, value);
        }
        return value;
    }
};

TEST_F(ReportCallbacksTest, BothReportsRegisterMontoEscrito) {
    for (zx::report::Report* report : {module->frxRPlinz.get(), module->frxRPlinPage.get()}) {
        SCOPED_TRACE(report->name().toStdString());
        const zx::report::FunctionDecl* decl = report->findFunction(QStringLiteral("MontoEscrito"));
        // The checks below read through decl, so the test has to stop when the function is not
        // registered.
        ASSERT_NE(decl, nullptr);
        EXPECT_EQ(decl->declaration,
                  QStringLiteral("Function MontoEscrito(pDbValor : double):String;"));
        EXPECT_EQ(decl->parameterTypes, QStringList{QStringLiteral("double")});
        // The declaration is kept as written, with "String", while the type taken from it is in
        // lower case.
        EXPECT_EQ(decl->resultType, QStringLiteral("string"));
        EXPECT_TRUE(decl->category.isEmpty());
        EXPECT_TRUE(decl->description.isEmpty());
    }
}

struct ValueCase {
    const char* name;
    bool pagina;
    const char* expected;  // as text; "sin respuesta" when left untouched
};

class ValueRequests : public ReportCallbacksTest,
                      public ::testing::WithParamInterface<ValueCase> {};

// Asks for one name with the first slip current and compares the answer as text. Names count only
// in their exact letter case, so "gfechai" stays unanswered, and gTotalReg is answered by the page
// layout alone.
TEST_P(ValueRequests, AnswerTheirNamesExactly) {
    const ValueCase& c = GetParam();
    SCOPED_TRACE(std::string(c.pagina ? "page " : "voucher ") + c.name);
    writeTwoSlips();
    request({.saldos = false});
    // Set after the slips are prepared, so the message has to be read when it is asked for. The
    // expected text loses the blanks at both ends but keeps the two that indent its second line.
    form->MmoMensajeInstitucional->setPlainText(
        QStringLiteral(" \t\r\n  Pague a tiempo.\n  Gracias.  \r\n "));
    firstSlip();
    const zx::Value value = ask(c.pagina, QString::fromUtf8(c.name));
    QString text = value.toText();
    // Dates are written with a fixed pattern, so the expected text does not depend on the regional
    // date format.
    if (value.type() == zx::ValueType::DateTime) {
        text = zx::formatDateTime(QStringLiteral("yyyy-mm-dd"), value.toDateTime());
    }
    EXPECT_EQ(text.toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ValueRequests,
    ::testing::Values(
        ValueCase{"gFechaI", false, "2024-03-01"}, ValueCase{"gFechaF", true, "2024-03-31"},
        ValueCase{"gfechai", false, "sin respuesta"}, ValueCase{"GFECHAI", true, "sin respuesta"},
        ValueCase{"RegistrosDetalle", false, "4"}, ValueCase{"RegistrosDetalle", true, "4"},
        ValueCase{"gObserva", false, "Pague a tiempo.\n  Gracias."},
        ValueCase{"gDevengados", true, "300.5"}, ValueCase{"gDeducciones", false, "30"},
        ValueCase{"gTotalReg", false, "sin respuesta"}, ValueCase{"gTotalReg", true, "2"},
        ValueCase{"gMontoLetras", true, "sin respuesta"},
        ValueCase{"gStNomProg", false, "sin respuesta"}));

TEST_F(ReportCallbacksTest, TotalsWalkTheCurrentSlipAndLeaveTheLinesAtTheirEnd) {
    writeTwoSlips();
    request({.saldos = false});
    firstSlip();
    // 100 + 250.5 - 50 = 300.5: negative lines are part of the sum.
    EXPECT_DOUBLE_EQ(module->gTotalDevengo(QStringLiteral("I")), 300.5);
    EXPECT_TRUE(module->CdsReporteD->eof());
    // The lines stand at their end after the first total, so this one comes out right only if the
    // method goes back to the first line by itself.
    EXPECT_DOUBLE_EQ(module->gTotalDevengo(QStringLiteral("E")), 30);
    EXPECT_EQ(module->CdsReporteD->recordCount(), 4);  // the filter stays

    module->CdsReporteD->first();
    // Standing on the second of four lines shows either kind of move: a rewind would give 1 and a
    // walk to the end would not leave 2. For a type other than "I" or "E", lower case included,
    // the result is 0 and the position stays.
    module->CdsReporteD->next();
    for (const char* tipo : {"i", "e", "D", ""}) {
        SCOPED_TRACE(tipo);
        EXPECT_EQ(module->gTotalDevengo(QString::fromUtf8(tipo)), 0);
        EXPECT_EQ(module->CdsReporteD->recNo(), 2);
    }

    // With the second slip current, the same requests give its own totals, which are also left in
    // the module's two fields.
    module->CdsReporte->next();
    zx::Value value;
    module->frxRPlinzGetValue(QStringLiteral("gDevengados"), value);
    EXPECT_DOUBLE_EQ(value.toDouble(), 700);
    module->frxRPlinzGetValue(QStringLiteral("gDeducciones"), value);
    EXPECT_DOUBLE_EQ(value.toDouble(), 70.5);
    EXPECT_DOUBLE_EQ(module->gDoDevengo, 700);
    EXPECT_DOUBLE_EQ(module->gDoDescuento, 70.5);
}

TEST_F(ReportCallbacksTest, ASlipWithNoVisibleLineCountsAndTotalsNothing) {
    writeTwoSlips();
    request({.saldos = false});
    firstSlip();
    // No line belongs to employee 999, so the slip remains current with none of its lines visible.
    module->CdsReporteD->setFilter(QStringLiteral("COD_EMPL = 999"));
    for (bool pagina : {false, true}) {
        EXPECT_EQ(ask(pagina, QStringLiteral("RegistrosDetalle")).toInt(), 0);
        EXPECT_EQ(ask(pagina, QStringLiteral("gDevengados")).toDouble(), 0);
        EXPECT_EQ(ask(pagina, QStringLiteral("gDeducciones")).toDouble(), 0);
    }
}

TEST_F(ReportCallbacksTest, AMessageOfBlanksOnlyIsEmpty) {
    form->MmoMensajeInstitucional->setPlainText(QStringLiteral("  \n\t \n  "));
    // The answer is an empty text and not the preset one, so a blank message still counts as
    // answered.
    EXPECT_EQ(ask(false, QStringLiteral("gObserva")).toText(), QString());
}

// Unlike the value names, the function name matches in any letter case, but only as a whole:
// "MontoEscrit" gets an empty result. Both layouts must give the same words for 1500.5.
TEST_F(ReportCallbacksTest, MontoEscritoIsAnsweredWhateverItsLetterCase) {
    struct Case {
        const char* name;
        bool answered;
    };
    for (const Case c :
         {Case{"MontoEscrito", true}, Case{"MONTOESCRITO", true}, Case{"montoescrito", true},
          Case{"MontoEscrit", false}, Case{"Otra", false}}) {
        SCOPED_TRACE(c.name);
        // The event takes its arguments as one value that holds a list, here with a single amount.
        zx::Value params(QList<zx::Value>{zx::Value(1500.5)});
        for (bool pagina : {false, true}) {
            const zx::Value result =
                pagina ? module->frxRPlinPageUserFunction(QString::fromUtf8(c.name), params)
                       : module->frxRPlinzUserFunction(QString::fromUtf8(c.name), params);
            if (c.answered) {
                EXPECT_EQ(
                    result.toText(),
                    QStringLiteral("UN MIL QUINIENTOS PESOS CON CINCUENTA CENTAVOS  MCTE *****"));
            } else {
                EXPECT_TRUE(result.isEmpty());
            }
        }
    }
}

// The script calls the function through the engine, which hands the name as
// the call spells it.
TEST_F(ReportCallbacksTest, TheEngineCallsTheFunctionThroughTheEvent) {
    const zx::Value result =
        module->frxRPlinz->callFunction(QStringLiteral("montoescrito"), {zx::Value(21)});
    // A whole number is accepted for the double parameter. Without cents their phrase is left out,
    // and the two blanks before MCTE remain.
    EXPECT_EQ(result.toText(), QStringLiteral("VEINTIUN PESOS  MCTE *****"));
}

TEST_F(ReportCallbacksTest, AfterAReportTheLastSlipFooterTotalsStay) {
    writeTwoSlips();
    for (bool pagina : {false, true}) {
        SCOPED_TRACE(pagina ? "page layout" : "voucher layout");
        // Reset in each pass to a value that no slip here gives. Otherwise the 700 and 70.5 left
        // by the voucher layout would let the page layout pass without setting anything.
        module->gDoDevengo = module->gDoDescuento = -1;
        show(pagina);
        // The totals of 1002, the slip printed last. Those of 1001 would be 300.5 and 30.
        EXPECT_DOUBLE_EQ(module->gDoDevengo, 700);
        EXPECT_DOUBLE_EQ(module->gDoDescuento, 70.5);
    }
}

}  // namespace
