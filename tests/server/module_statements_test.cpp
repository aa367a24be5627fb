// Every statement the module sends, run unchanged with its parameters bound,
// on a seeded SQLite file and on PostgreSQL when there is one.

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "server/payroll_schema.h"
#include "tests/server/module_datasets.h"
#include "tests/server/seeded_payroll.h"

namespace zx::server {
namespace {

using namespace zx::server::seeded;

// Proves that the SQL behind the module's datasets prepares, runs and brings back the seeded rows
// on each engine. A table of cases pairs a dataset name with parameters, an expected row count and
// an optional look at the values. The first test walks that table, taking each statement from a
// newly built module or from lines written in the case, while the second checks that a period
// bound as date-times or as text selects equally many rows. Both reach the database through db(),
// and the engine name is the test parameter.
class ModuleStatementsTest : public SeededPayrollTest {};

using Params = std::vector<std::pair<const char*, QVariant>>;
using Check = std::function<void(QSqlQuery&)>;

// When lines is filled, dataset is only the trace label, so a text like "QryNmPreno, ACUMULADOS"
// is fine. When lines is empty, it has to match a child object of the module exactly, or the test
// stops at the null check.
struct StatementCase {
    const char* dataset;
    // Empty: the statement of the module's dataset of that name. Statements
    // the module builds at run time are given as it builds them.
    std::vector<const char*> lines;
    // Names keep their leading colon and the spelling used in the statement, which differs between
    // datasets: :PSM_COD_EMPR, :PSMCOD_EMPR, :P_COD_EMPR. Binding goes by name, so the order here
    // is free.
    Params params;
    // Zero is a real expectation, exactly no rows, as in the "Agrupa Conceptos" case that asks for
    // employee 5.
    int rows;  // -1: at least one
    // Called with the query standing on its first row, and left out when empty or when no row
    // came. A check that reads values without moving on therefore also fixes the row order: in the
    // QryNmHsuel case the first of the two rows must carry kKnownSalary.
    Check check;
};

// As the module sends it: each line followed by a carriage return and a line
// feed.
QString trimmed(const QVariant& v) {
    // Takes off the blanks that pad fixed-width text so that names can be compared with plain
    // literals. Columns expected to come without padding are compared through toString() instead.
    return v.toString().trimmed();
}

const Params kCompany = {{":P_COD_EMPR", 1}};
// Names one contract by company, employee and contract number. QryNmCuent2 can't share this list
// because it calls its company parameter :P_COD_EMPR.
const Params kKnownContractParams = {
    {":COD_EMPR", 1}, {":COD_EMPL", demo::kKnownEmployee}, {":NRO_CONT", kContract}};

// Builds the table afresh on each call. The checks capture nothing and the parameters are copied
// into the cases, so the result stays valid after the locals here are gone.
std::vector<StatementCase> moduleStatements() {
    const QVariant first = at(kMonth);
    // BETWEEN includes both ends, so a row dated exactly at this value still belongs to the
    // period.
    const QVariant last = at(kLastDay);
    const Params period = {{":FEC_INIC", first}, {":FEC_FINA", last}};
    // Takes the list by value, so the caller's parameters stay as they were and the two period
    // bounds are appended to the copy. The list passed in must not already hold :FEC_INIC or
    // :FEC_FINA.
    auto withPeriod = [&](Params p) {
        p.insert(p.end(), period.begin(), period.end());
        return p;
    };
    return {
        {"QryGnEmpre",
         {},
         {{":PSM_COD_EMPR", 1}},
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(trimmed(q.value("NOM_EMPR")), "INDUSTRIAS ANDINAS DEL VALLE S.A.");
             // Read without trimming on purpose: the name has 33 characters, so 47 blanks must
             // follow it on both engines.
             EXPECT_EQ(q.value("NOM_EMPR").toString().size(), 80) << "fixed text is padded";
             EXPECT_EQ(q.value("NIT_EMPR").toDouble(), 890123456.0);
             // A bitmap file begins with the letters BM. A blob handed over as hexadecimal text
             // would begin with 424D and fail here.
             EXPECT_TRUE(q.value("BMP_REPO").toByteArray().startsWith("BM"));
         }},
        {"QryBiCargo",
         {},
         kCompany,
         11,  // the apprentice's level is missing
         {}},
        {"QryNmConce", {}, kCompany, 22, {}},
        {"QryNmParco",
         {},
         kCompany,
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(q.value("cod_pens").toInt(), 51);
             EXPECT_EQ(q.value("cod_salu").toInt(), 50);
             EXPECT_EQ(q.value("cod_fons").toInt(), 52);
             EXPECT_EQ(q.value("cod_rete").toInt(), 53);
             EXPECT_EQ(q.value("COD_CSCG").toInt(), 80);
         }},
        {"QryNmEntid", {}, kCompany, 4, {}},
        {"QryNmEntid2", {}, kCompany, 9, {}},
        {"QryNmSucur", {}, kCompany, 6, {}},
        {"QryGnCcost", {}, kCompany, 5, {}},
        {"QryNmCentp", {}, kCompany, 3, {}},
        {"QryNmTNomi", {}, kCompany, 2, {}},
        {"QryGnArbol", {}, kCompany, 3, {}},
        {"QryGnNivel",
         {},
         {{":P_COD_EMPR", 1}},
         25,  // 7 + 15 + 3 nodes
         {}},
        {"QryCodNive",
         {},
         {{":PSMCOD_EMPR", 1}, {":PSTCOD_CARG", "PRO001"}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(q.value("COD_NIVE").toString(), "02"); }},
        {"QryNomNive",
         {},
         {{":PSMCOD_EMPR", 1}, {":PSTCOD_NIVE", "02"}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(trimmed(q.value("NOM_NIVE")), "PROFESIONAL"); }},
        {"QryTercero",
         {},
         {{":PSMCOD_EMPR", 1}, {":PFLCOD_TERC", 890903938.0}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(trimmed(q.value("NOM_TERC")), "BANCOLOMBIA S.A."); }},
        {"QryCargo",
         {},
         {{":PSMCOD_EMPR", 1}, {":PSTCOD_CARG", "PRO001"}},
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(trimmed(q.value("NOM_CARG")), QString::fromUtf8("PROFESIONAL DE NÓMINA"));
         }},
        {"QryProto",
         {},
         {{":PSMCOD_EMPR", 1}, {":PSMCOD_GPRO", 1}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(trimmed(q.value("NOM_GPRO")), "PROTOTIPO ADMINISTRATIVO"); }},
        {"QryBiEmple",
         {},
         {{":COD_EMPR", 1}, {":COD_EMPL", demo::kKnownEmployee}},
         1,
         [](QSqlQuery& q) {
             // Compared untrimmed, so these columns must arrive without padding. The accented
             // letters also show that text keeps its encoding on the way through the driver.
             EXPECT_EQ(q.value("nom_empl").toString(), QString::fromUtf8("CARLOS ANDRÉS"));
             EXPECT_EQ(q.value("ape_empl").toString(), QString::fromUtf8("PÉREZ GÓMEZ"));
             EXPECT_EQ(q.value("cod_inte").toString(), "EMP0000001");
         }},
        {"QryGnAnive",
         {},
         {{":P_COD_EMPR", 1},
          {":P_COD_ARBO", 1},
          {":P_RMT_NIVE", demo::kKnownNode},
          {":P_COD_NIVE", 101},
          {":P_NUM_NIVE", 3}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(q.value("RMT_ANTE").toInt(), 1101); }},
        {"QryNmCuent",
         {},
         kKnownContractParams,
         1,
         [](QSqlQuery& q) {
             // Compared as text because the leading zeros belong to the account number; a numeric
             // comparison would lose them.
             EXPECT_EQ(trimmed(q.value("nro_cuen")), "0012345678901");
             EXPECT_EQ(q.value("cod_enti").toInt(), 2);
             EXPECT_EQ(q.value("tip_enti").toString(), "BAN");
             EXPECT_EQ(q.value("cod_sucu").toInt(), 1);
         }},
        {"QryNmCuent2",
         {},
         {{":P_COD_EMPR", 1}, {":COD_EMPL", demo::kKnownEmployee}, {":NRO_CONT", kContract}},
         2,
         [](QSqlQuery& q) {
             // The query already stands on the first row, so a plain while (q.next()) would skip
             // it. Looking for the AFP row by its type leaves the order of the two rows open.
             do {
                 if (q.value("tip_enti").toString() == QLatin1String("AFP")) {
                     EXPECT_EQ(q.value("cod_enti").toInt(), 10);
                     EXPECT_EQ(q.value("ant_enti").toString(), "00012");
                     // The expected start date is one month after kMonth, so this row begins later
                     // than the period used elsewhere in the table.
                     EXPECT_EQ(q.value("fec_inic").toDateTime(), at(kMonth.addMonths(1)));
                 }
             } while (q.next());
         }},
        {"QryBiHvint",
         {},
         {{":pCodEmpr", 1},
          {":pCodEmpl", demo::kKnownEmployee},
          {":pNroCont", kContract},
          {":pFecFina", at(kLastDay)}},
         2,  // the change of the following month stays out
         [](QSqlQuery& q) { EXPECT_EQ(q.value("cod_carg").toString(), "PRO001"); }},
        {"QryNmContrSalar",
         {},
         kKnownContractParams,
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(q.value("COD_CARG").toString(), "PRO001");
             EXPECT_EQ(q.value("COD_CCOS").toInt(), 10);
             EXPECT_EQ(q.value("SUE_BASI").toDouble(), 4200000.0);
         }},
        {"QryNmHsuel",
         {},
         {{":cod_empr", 1},
          {":cod_empl", demo::kKnownEmployee},
          {":nro_cont", kContract},
          {":fec_nove", at(kLastDay)}},
         2,
         [](QSqlQuery& q) { EXPECT_EQ(q.value("sue_basi").toDouble(), demo::kKnownSalary); }},
        {"QryNmNoved",
         {},
         {{":P_COD_EMPR", 1},
          {":P_COD_EMPL", demo::kKnownEmployee},
          {":P_NRO_CONT", kContract},
          {":FEC_PAGOI", first},
          {":FEC_PAGOF", last}},
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(q.value("cod_conc").toInt(), 60);
             EXPECT_EQ(q.value("sec_conc").toInt(), 1);
             EXPECT_EQ(q.value("sal_nove").toDouble(), 3000000.0);
             EXPECT_EQ(q.value("fec_pago").toDateTime(), at(kLastDay));
         }},
        {"QryNmPreno",
         {},
         period,
         -1,
         [](QSqlQuery& q) {
             const TableDef* table = findTable(u"NM_PRENO");
             // Must hold before the loop, which uses the same index for the record and for the
             // schema's columns. A failed ASSERT leaves only this lambda; the remaining cases
             // still run.
             ASSERT_EQ(q.record().count(), 60);
             for (int i = 0; i < 60; ++i) {
                 // SELECT * has to give the columns in the order of the schema table. Both sides
                 // are lowered because PostgreSQL folds unquoted names to lower case while SQLite
                 // reports them as declared.
                 EXPECT_EQ(q.record().fieldName(i).toLower(),
                           QString::fromLatin1(table->columns[std::size_t(i)].name).toLower());
             }
         }},
        {"QryNmPreno, ACUMULADOS",
         {"SELECT * FROM NM_ACUMU WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA"},
         period,
         -1,
         [](QSqlQuery& q) { EXPECT_EQ(q.record().count(), 60); }},
        {"QryReportes",
         {"select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, fec_acum,  "
          "sum(val_acum) AS val_acum,  sum(can_acum) AS can_acum ",
          "from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA",
          "group by  cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, "
          "fec_acum ",
          "order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc"},
         period,
         -1,
         [](QSqlQuery& q) {
             // Follows the select list of the statement, with the two sums under their aliases, so
             // a changed order or alias shows up here.
             const QStringList expected = {"cod_empr", "cod_empl", "nro_cont", "cod_ccos",
                                           "cod_conc", "sec_conc", "val_tota", "fec_acum",
                                           "val_acum", "can_acum"};
             ASSERT_EQ(q.record().count(), expected.size());
             for (int i = 0; i < expected.size(); ++i) {
                 EXPECT_EQ(q.record().fieldName(i).toLower(), expected[i]);
             }
         }},
        {"QryReportes, Agrupa Conceptos",
         {"select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, cod_conc as sec_conc, "
          "sum(val_tota) AS VAL_TOTA, fec_acum,  sum(val_acum) AS val_acum,  sum(can_acum) AS "
          "can_acum ",
          "FROM NM_PRENO", "WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA", "AND COD_EMPL = 5", "",
          "group by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, fec_acum ",
          "order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc "},
         period,
         0,
         {}},
        {"QryNmPrenoSaldo, NroRegistros",
         {"SELECT COUNT(P.VAL_ACUM) AS CAN_REGI   FROM NM_PRENO P WHERE P.COD_EMPR =:COD_EMPR    "
          "AND "
          "P.COD_EMPL =:COD_EMPL    AND P.NRO_CONT =:NRO_CONT    AND P.COD_CONC =:COD_CONC    AND "
          "FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA"},
         withPeriod({{":COD_EMPR", 1},
                     {":COD_EMPL", demo::kKnownEmployee},
                     {":NRO_CONT", kContract},
                     {":COD_CONC", 51}}),
         1,
         [](QSqlQuery& q) { EXPECT_EQ(q.value("CAN_REGI").toInt(), 2); }},
        {"QryNmPrenoSaldo, balance",
         {"SELECT SUM(P.VAL_ACUM) AS VAL_ACUM, COUNT(P.VAL_ACUM) AS CAN_REGI   FROM NM_ACUMU P "
          "WHERE P.COD_EMPR =:COD_EMPR    AND P.COD_EMPL =:COD_EMPL    AND P.NRO_CONT =:NRO_CONT  "
          "  AND P.COD_CONC =:COD_CONC  AND FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA"},
         withPeriod({{":COD_EMPR", 1},
                     {":COD_EMPL", demo::kKnownEmployee},
                     {":NRO_CONT", kContract},
                     {":COD_CONC", 60}}),
         1,
         [](QSqlQuery& q) {
             // An aggregate without GROUP BY returns one row even when nothing matches, with a
             // null sum and a count of 0. The row count of 1 therefore says little, and these two
             // values carry the proof.
             EXPECT_EQ(q.value("VAL_ACUM").toDouble(), 500000.0);
             EXPECT_EQ(q.value("CAN_REGI").toInt(), 2);
         }},
    };
}

// The cases share one test body: a failed ASSERT in the loop ends the whole run, whereas a wrong
// row count is recorded and the next case follows.
TEST_P(ModuleStatementsTest, RunsEveryModuleStatementWithBoundParameters) {
    // Serves only as the holder of the dataset definitions; the statements are run through db(),
    // not through the module's datasets.
    const TDtmNmPlinz module;
    for (const StatementCase& c : moduleStatements()) {
        SCOPED_TRACE(c.dataset);
        // For a case without lines this value is replaced by the dataset's own text just below.
        QString statement = commandText(c.lines);
        if (c.lines.empty()) {
            const SClientDataSet* dataset = moduleDataset(module, c.dataset);
            ASSERT_NE(dataset, nullptr);
            statement = dataset->commandText();
            // Catches a dataset without SQL here, under its own name, before it turns into a
            // driver error from prepare().
            ASSERT_FALSE(statement.trimmed().isEmpty());
        }
        QSqlQuery q(db());
        // Has to come before the binding, since preparing a statement discards the values bound
        // earlier.
        ASSERT_TRUE(q.prepare(statement)) << q.lastError().text().toStdString();
        for (const auto& [name, value] : c.params) {
            q.bindValue(QString::fromLatin1(name), value);
        }
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        int rows = 0;
        // Rows are counted by walking them because QSqlQuery::size() gives -1 on SQLite.
        while (q.next()) {
            ++rows;
        }
        if (c.rows < 0) {
            EXPECT_GT(rows, 0);
        } else {
            EXPECT_EQ(rows, c.rows);
        }
        // Without the rows test, an empty result already reported above would fail a second time
        // at first().
        if (c.check && rows > 0) {
            // Counting left the query behind its last row, so it must return to the first before
            // values can be read.
            ASSERT_TRUE(q.first());
            c.check(q);
        }
    }
}

TEST_P(ModuleStatementsTest, DateParametersAsDateTimeOrAsTheirTextAgree) {
    // SQLite has no date type and compares such text character by character, so the layout matters
    // down to the T: a blank in its place sorts lower and could move a row across a bound.
    const QString iso = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    const std::pair<QVariant, QVariant> forms[] = {
        {at(kMonth), at(kLastDay)},
        {at(kMonth).toString(iso), at(kLastDay).toString(iso)},
    };
    std::vector<int> counts;
    for (const auto& [from, to] : forms) {
        // Prints the bound type, QDateTime or QString, which tells the two rounds apart in a
        // failure.
        SCOPED_TRACE(from.typeName());
        QSqlQuery q(db());
        ASSERT_TRUE(q.prepare(commandText(
            {"select count(*) from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA"})));
        q.bindValue(":FEC_INIC", from);
        q.bindValue(":FEC_FINA", to);
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        counts.push_back(q.value(0).toInt());
    }
    // Two zeros would agree without proving anything, so the period must hit some rows first.
    EXPECT_GT(counts[0], 0);
    EXPECT_EQ(counts[0], counts[1]);
}

// The engine name also ends the test's name, where gtest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ModuleStatementsTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zx::server
