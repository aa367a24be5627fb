/*
 * Runs the SQL text rewriting of TDtmNmPlinz over tables of input and expected text, then the
 * counting query that uses such a rewritten condition. AddOrderBy changes the ordering of a data
 * set's command text, PrefijoSentencia reduces a selection to a condition without its company
 * test, and NroRegistros counts rows of the fixture payroll within the selection held by
 * QryNmPreno. The global gStTablaOrigen names the source table, so the tests set it before they
 * call either of the last two.
 */
#include <gtest/gtest.h>

#include <memory>

#include "payslip/data_module.h"
#include "tests/payslip/slip_fixture.h"

namespace {

using payslip::test::fixtureDay;
using payslip::test::FixturePayroll;
using payslip::test::SlipFixture;

TEST(AddOrderByTest, ReplacesTheOrderingOrAppends) {
    struct Case {
        const char* text;
        const char* order;
        const char* expected;
    };
    // The clause is found in either letter case, and everything from it to the end is replaced:
    // "order by A, C DESC" gives way to "order by B". With no clause the order is appended exactly
    // as passed, so the blank in front of " ORDER BY B" is what separates it from the table name.
    const Case cases[] = {
        {"SELECT A FROM T ORDER BY A", "order by B", "SELECT A FROM T order by B"},
        {"SELECT A FROM T", " ORDER BY B", "SELECT A FROM T ORDER BY B"},
        {"SELECT A FROM T order by A, C DESC", "order by B", "SELECT A FROM T order by B"},
        // Two blanks between the words are not the clause.
        {"SELECT A FROM T ORDER  BY A ", "ORDER BY B", "SELECT A FROM T ORDER  BY A ORDER BY B"},
    };
    TDtmNmPlinz module;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        zx::SClientDataSet query;
        query.setCommandText(QString::fromUtf8(c.text));
        module.AddOrderBy(&query, QString::fromUtf8(c.order));
        EXPECT_EQ(query.commandText().toStdString(), std::string(c.expected));
    }
}

TEST(PrefijoSentenciaTest, CarriesTheSelectionOverWithoutTheCompany) {
    struct Case {
        const char* tabla;
        const char* sentencia;
        const char* expected;
    };
    // In "WHERE COD_EMPR = 1 AND BANDERA = 'S'" the text after WHERE falls into two pieces at AND;
    // the one with the company key goes and "BANDERA = 'S'" is left. A BETWEEN keeps both its
    // bounds although an AND stands between them.
    const Case cases[] = {
        {"NM_PRENO",
         "WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND NM_PRENO.COD_EMPR = 1 AND COD_EMPL = "
         "5",
         "FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND COD_EMPL = 5"},
        {"NM_PRENO", "WHERE NM_PRENO.COD_EMPR = 1 AND FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA",
         "FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA"},
        {"NM_PRENO", "WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA\r\n",
         "FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA"},
        // Without WHERE the whole text is worked on.
        {"NM_PRENO", "fec_acum between :FEC_INIC and :FEC_FINA",
         "FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA"},
        // Every piece held the key: the text stays and its column is qualified.
        {"NM_PRENO", "WHERE COD_EMPR = 1", " P.COD_EMPR = 1"},
        {"NM_PRENO", "A AND", "A AND "},
        {"NM_PRENO", "WHERE   ", "   "},
        // Quoted values come back in capitals.
        {"NM_PRENO", "where nom = 'juan' and cod_empr = 1", "NOM = 'JUAN'"},
        // The source table takes the alias, in a sub-query too.
        {"NM_ACUMU",
         "WHERE nm_acumu.cod_empl IN (SELECT cod_empl FROM nm_acumu WHERE val_acum > 0)",
         "P.COD_EMPL IN (SELECT COD_EMPL FROM NM_ACUMU P WHERE VAL_ACUM > 0)"},
        // AND is a word of its own: not the letters inside a word or a
        // quoted value, so the conditions kept read as they were written.
        {"NM_PRENO", "WHERE CANDIDATO = 1 AND NM_PRENO.COD_EMPR = 1", "CANDIDATO = 1"},
        {"NM_PRENO", "WHERE COD_EMPR = 1 AND BANDERA = 'S'", "BANDERA = 'S'"},
        {"NM_PRENO", "WHERE OBS_ERVA = 'PAN AND VINO' AND COD_EMPR = 2",
         "OBS_ERVA = 'PAN AND VINO'"},
        {"NM_PRENO", "WHERE OBS_ERVA = 'O''AND' AND COD_EMPR = 2", "OBS_ERVA = 'O''AND'"},
        {"NM_PRENO", "WHERE COD_EMPL = 5 AND(COD_EMPR = 1)", "COD_EMPL = 5"},
    };
    TDtmNmPlinz module;
    // The source table is a global shared with other tests of the process. The loop uses EXPECT,
    // which does not leave the function on a mismatch, so the line that restores it is still
    // reached.
    const QString previous = gStTablaOrigen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentencia);
        gStTablaOrigen = QString::fromLatin1(c.tabla);
        EXPECT_EQ(module.PrefijoSentencia(QString::fromUtf8(c.sentencia)).toStdString(),
                  std::string(c.expected));
    }
    gStTablaOrigen = previous;
}

class NroRegistrosTest : public SlipFixture {
  protected:
    void SetUp() override {
        SlipFixture::SetUp();
        {
            FixturePayroll p;
            // Concept 51 gets rows on days 11, 12 and 13 of the fixture month. The two rows after
            // the loop are decoys, one with a date outside the range asked for and one of another
            // concept; counting either would give 4 instead of 3.
            for (int sec = 1; sec <= 3; ++sec) {
                p.movement({1001, "C1", 51, sec, fixtureDay(10 + sec), {}, 40});
            }
            p.movement({1001, "C1", 51, 9, QDate(2024, 4, 2), {}, 40});
            p.movement({1001, "C1", 1, 1, fixtureDay(31), {}, 500});
        }
        gStTablaOrigen = QStringLiteral("NM_PRENO");
        form->cbb1->setCurrentIndex(0);
        // NroRegistros takes its date condition from this text: the lower-case fec_acum comes back
        // in capitals at the end of the statement checked below.
        module->QryNmPreno->setCommandText(QStringLiteral(
            "select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA"));
    }

    // Employee, contract and the full month stay fixed, so the concept is the only thing that
    // differs between calls.
    qint32 count(qint16 concepto) {
        return module->NroRegistros(1001, QStringLiteral("C1"), concepto,
                                    zx::DateTime::fromQDate(fixtureDay(1)),
                                    zx::DateTime::fromQDate(fixtureDay(31)));
    }
};

TEST_F(NroRegistrosTest, CountsTheRowsOfTheCountedConceptsInTheSelection) {
    EXPECT_EQ(count(51), 3);
    EXPECT_EQ(module->QryNmPrenoSaldo->commandText().toStdString(),
              std::string("SELECT COUNT(P.VAL_ACUM) AS CAN_REGI   FROM NM_PRENO P WHERE P.COD_EMPR "
                          "=:COD_EMPR    AND P.COD_EMPL =:COD_EMPL    AND P.NRO_CONT =:NRO_CONT    "
                          "AND P.COD_CONC =:COD_CONC    AND FEC_ACUM BETWEEN :FEC_INIC AND "
                          ":FEC_FINA"));
    EXPECT_TRUE(module->QryNmPrenoSaldo->active());
}

TEST_F(NroRegistrosTest, OtherConceptsCountNothingAndQueryNothing) {
    // This text is a marker. A row of concept 1 does lie in the range, yet the result is 0 and the
    // marker survives, so the concept is turned away before a statement is built or opened.
    module->QryNmPrenoSaldo->setCommandText(QStringLiteral("SELECT 1 AS UNO"));
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(module->QryNmPrenoSaldo->commandText(), QStringLiteral("SELECT 1 AS UNO"));
    EXPECT_FALSE(module->QryNmPrenoSaldo->active());
}

}  // namespace
