// Every statement the module sends runs unchanged on both engines and binds
// to the fields the module declares for it.
#include <gtest/gtest.h>

#include <QDate>

#include "payslip/data_module.h"
#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "platform/runtime/exceptions.h"
#include "tests/server/module_datasets.h"
#include "tests/support/remote_session.h"

namespace zx {
namespace {

using test::Backend;

// Two run-time statements below, the second QryReportes and the second QryNmPrenoSaldo, contain
// this number as a literal, so a new value has to be changed there too.
constexpr double kKnownEmployee = 1020304050.0;
constexpr const char* kKnownContract = "CT-2019-0001";

// A module dataset's statement as the module's resource holds it (no lines
// given), or as the module builds it at run time; its provider and fields
// are always the module's own.
struct StatementCase {
    const char* dataset;
    QStringList lines;
    // One value per parameter of the statement; prepare() stops the case when the counts differ.
    QList<Value> values;  // by position
    // Zero marks a statement that may find no rows; the case then shows just that it opens with
    // its fields.
    int minimumRows = 1;
};

// A dataset of the case's provider, fields and statement, on the connection.
void prepare(SClientDataSet& dataset, const TDtmNmPlinz& module, const StatementCase& c,
             SDCOMConnection& connection) {
    const SClientDataSet* own = moduleDataset(module, c.dataset);
    ASSERT_NE(own, nullptr) << c.dataset;
    dataset.setObjectName(own->objectName());
    dataset.setProviderName(own->providerName());
    dataset.setRemoteServer(&connection);
    // The declared fields go in before the open, so the result has to bind to them. Where the
    // module declares none, the result supplies the fields.
    for (const FieldDef& def : persistentFields(*own))
        dataset.addField(def);
    // The parameters come from the statement, so they can be counted and filled only after this
    // call.
    dataset.setSql(c.lines.isEmpty() ? own->sql() : c.lines);
    ASSERT_FALSE(dataset.commandText().trimmed().isEmpty());
    // Checked before the loop, which indexes params() by the position of the value and would run
    // past the end if there were more values than parameters.
    ASSERT_EQ(dataset.params().count(), c.values.size());
    for (int i = 0; i < c.values.size(); ++i)
        dataset.params()[i].setValue(c.values[i]);
}

// First day of the month in which the test runs, e.g. 2024-02-01 on 2024-02-17. The statements
// that take a period need the server's rows to fall in the current month.
DateTime monthStart() {
    return DateTime::fromQDate(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
}
DateTime monthEnd() {
    // Stepping back one day from the first of the next month gives the right length for any month:
    // 2024-02-01, then 2024-03-01, then 2024-02-29.
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    return DateTime::fromQDate(first.addMonths(1).addDays(-1));
}

QList<StatementCase> companyLookups() {
    // The company code is the one parameter of these statements. With no lines the module's own
    // text is sent, and the default minimum asks for at least one row of company 1.
    const QList<Value> company{Value::fromInt16(1)};
    return {
        {"QryGnEmpre", {}, company}, {"QryBiCargo", {}, company}, {"QryNmConce", {}, company},
        {"QryNmParco", {}, company}, {"QryNmEntid", {}, company}, {"QryNmEntid2", {}, company},
        {"QryNmSucur", {}, company}, {"QryGnCcost", {}, company}, {"QryNmCentp", {}, company},
        {"QryNmTNomi", {}, company}, {"QryGnArbol", {}, company}, {"QryGnNivel", {}, company},
    };
}

// The order of this list matters: other tests take entries by index from 0, [12] for QryNmNoved
// and [16] and [17] for the two QryNmPrenoSaldo statements. Add new entries at the end, or move
// those indices with them. In the entries with lines, the values follow the order in which the
// parameter names appear in the text.
QList<StatementCase> perRecordAndRunTime() {
    const Value company = Value::fromInt16(1);
    const Value employee(kKnownEmployee);
    const Value contract(QString::fromLatin1(kKnownContract));
    const Value from(monthStart()), to(monthEnd());
    // Ends the first QryNmPrenoSaldo text, where it brings in the fifth and sixth parameters,
    // filled by from and to.
    const QString condition = "FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA";
    return {
        {"QryCodNive", {}, {company, Value("PRO001")}},
        {"QryNomNive", {}, {company, Value("01")}, 0},
        {"QryTercero", {}, {company, Value(0.0)}, 0},
        {"QryCargo", {}, {company, Value("PRO001")}},
        {"QryProto", {}, {company, Value::fromInt16(1)}, 0},
        {"QryBiEmple", {}, {company, employee}},
        {"QryGnAnive",
         {},
         {company, Value::fromInt16(1), Value(1103), Value::fromInt16(101), Value::fromInt16(3)},
         0},
        {"QryNmCuent", {}, {company, employee, contract}},
        {"QryNmCuent2", {}, {company, employee, contract}},
        {"QryBiHvint", {}, {company, employee, contract, to}},
        {"QryNmContrSalar", {}, {company, employee, contract}},
        {"QryNmHsuel", {}, {company, employee, contract, to}},
        {"QryNmNoved", {}, {company, employee, contract, from, to}},
        {"QryNmPreno",
         {"SELECT * FROM NM_ACUMU WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND 1=0 "},
         {from, to},
         0},
        {"QryReportes",
         {"select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, cod_conc as sec_conc, "
          "sum(val_tota) AS VAL_TOTA, fec_acum,  sum(val_acum) AS val_acum,  sum(can_acum) AS "
          "can_acum ",
          "from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA",
          "group by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, fec_acum ",
          "order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc "},
         {from, to}},
        {"QryReportes",
         {"select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, fec_acum,  "
          "sum(val_acum) AS val_acum,  sum(can_acum) AS can_acum ",
          "FROM NM_ACUMU WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND COD_EMPL = 1020304050 ",
          "group by  cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, "
          "fec_acum ",
          "order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc"},
         {from, to}},
        {"QryNmPrenoSaldo",
         {"SELECT COUNT(P.VAL_ACUM) AS CAN_REGI   FROM NM_PRENO P WHERE P.COD_EMPR =:COD_EMPR    "
          "AND P.COD_EMPL =:COD_EMPL    AND P.NRO_CONT =:NRO_CONT    AND P.COD_CONC =:COD_CONC    "
          "AND " +
          condition},
         {Value(1), employee, contract, Value(51), from, to}},
        {"QryNmPrenoSaldo",
         {"SELECT SUM(P.VAL_ACUM) AS VAL_ACUM, COUNT(P.VAL_ACUM) AS CAN_REGI   FROM NM_ACUMU P "
          "WHERE "
          "P.COD_EMPR =:COD_EMPR    AND P.COD_EMPL =:COD_EMPL    AND P.NRO_CONT =:NRO_CONT    AND "
          "P.COD_CONC =:COD_CONC  AND P.FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND P.COD_EMPL = "
          "1020304050"},
         {Value(1), employee, contract, Value(60), from, to}},
    };
}

class ProviderStatementsTest : public ::testing::TestWithParam<Backend> {
  protected:
    // Opens the cases one after another in a single session, with a new dataset for each so that
    // fields and parameters do not carry over. A statement that fails to open is recorded and the
    // loop goes on; a case that cannot be prepared ends it.
    void run(const QList<StatementCase>& cases) {
        ZX_SHARED_SERVER(server, GetParam());
        SDCOMConnection connection;
        test::openClerkSession(connection, server->address());
        const TDtmNmPlinz module;
        for (const StatementCase& c : cases) {
            // value(0) gives an empty string when the case has no lines, where plain indexing
            // would be out of range.
            SCOPED_TRACE(c.dataset + std::string(": ") + c.lines.value(0).toStdString());
            SClientDataSet dataset;
            prepare(dataset, module, c, connection);
            // A failed ASSERT in prepare() returns from prepare() alone; without this check the
            // loop would go on to open a half-prepared dataset.
            if (::testing::Test::HasFatalFailure())
                return;
            // Read before the open, because a dataset with no declared fields gets them from the
            // result and its count changes.
            const int declared = dataset.fieldCount();
            try {
                dataset.open();
            } catch (const Error& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            EXPECT_GE(dataset.recordCount(), c.minimumRows);
            // With declared fields the open must neither add nor drop one; with none there is
            // nothing to compare.
            if (declared > 0) {
                EXPECT_EQ(dataset.fieldCount(), declared);
            }
            // A field needs a record to have a value, so results without rows are left out. A null
            // in the first declared field would suggest that its column did not reach it.
            if (dataset.recordCount() > 0 && declared > 0) {
                const Field& first = dataset.field(0);
                EXPECT_FALSE(first.isNull()) << first.fieldName().toStdString();
            }
        }
    }
};

TEST_P(ProviderStatementsTest, CompanyLookupsOpenAndFillTheirFields) {
    run(companyLookups());
}

TEST_P(ProviderStatementsTest, PerRecordAndRunTimeStatementsRunUnchanged) {
    run(perRecordAndRunTime());
}

TEST_P(ProviderStatementsTest, ValuesComeBackWithTheFieldsTypes) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    const TDtmNmPlinz module;
    SClientDataSet company;
    prepare(company, module, {"QryGnEmpre", {}, {Value::fromInt16(2)}}, connection);
    company.open();
    ASSERT_EQ(company.recordCount(), 1);
    EXPECT_EQ(company.fieldByName("cod_empr").value().type(), ValueType::Int16);
    EXPECT_EQ(company.fieldByName("NOM_EMPR").asString().trimmed(),
              "COMERCIALIZADORA DEL CARIBE, LTDA.");
    // A whole number of this size has an exact double, so no tolerance is needed.
    EXPECT_EQ(company.fieldByName("NIT_EMPR").asFloat(), 900456789.0);
    // BM are the first two bytes of a Windows bitmap file, so the blob must arrive from its
    // beginning with nothing put in front.
    EXPECT_TRUE(company.fieldByName("BMP_REPO").asBytes().startsWith("BM"));

    SClientDataSet novelties;
    // Entry 12 is QryNmNoved, with company, employee, contract, from and to as its values.
    prepare(novelties, module, perRecordAndRunTime()[12], connection);
    novelties.open();
    ASSERT_GE(novelties.recordCount(), 1);
    EXPECT_EQ(novelties.fieldByName("fec_pago").value().type(), ValueType::DateTime);
    EXPECT_EQ(novelties.fieldByName("fec_pago").asDateTime(), monthEnd());
    EXPECT_EQ(novelties.fieldByName("sal_nove").asFloat(), 3000000.0);
}

TEST_P(ProviderStatementsTest, FieldsFromTheResultFollowEachStatement) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    const TDtmNmPlinz module;
    const SClientDataSet* own = moduleDataset(module, "QryNmPrenoSaldo");
    ASSERT_NE(own, nullptr);
    // Filled by hand rather than by prepare(): one dataset is opened twice with different texts,
    // and no fields are declared on it.
    SClientDataSet saldo;
    saldo.setObjectName(own->objectName());
    saldo.setProviderName(own->providerName());
    saldo.setRemoteServer(&connection);
    const QList<StatementCase> cases = perRecordAndRunTime();
    // The wider result comes first: entry 17 returns VAL_ACUM and CAN_REGI, entry 16 returns
    // CAN_REGI alone. In the reverse order, a field left over from the first open would not show
    // in the field count after the loop.
    for (const StatementCase& c : {cases[17], cases[16]}) {
        saldo.close();
        saldo.setCommandText(QString());
        saldo.setCommandText(c.lines.join(QString()));
        for (int i = 0; i < c.values.size(); ++i)
            saldo.params()[i].setValue(c.values[i]);
        saldo.open();
        // An aggregate without GROUP BY gives exactly one row, even when nothing matches.
        ASSERT_EQ(saldo.recordCount(), 1);
        // Lower case here and upper case after the loop name the same column, so the lookup has to
        // ignore case.
        EXPECT_NE(saldo.findField("can_regi"), nullptr);
    }
    EXPECT_EQ(saldo.fieldCount(), 1);  // the count alone, the sum's field gone
    EXPECT_EQ(saldo.fieldByName("CAN_REGI").asInteger(), 2);  // pension on the 15th and last day
}

TEST_P(ProviderStatementsTest, RefusedStatementsChangeNothing) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    const char* count = "select count(*) as n from nm_preno";
    // Counts through a new dataset on the same connection, so the second call also shows that the
    // session still works after the refusals.
    auto rows = [&] {
        SClientDataSet q;
        q.setProviderName("DtsPNmPreno");
        q.setRemoteServer(&connection);
        q.setCommandText(count);
        q.open();
        return q.field(0).asInteger();
    };
    const int before = rows();
    // On an empty table a delete that got through would leave the count at 0 and go unnoticed.
    ASSERT_GT(before, 0);
    // The message is a fragment that the error text has to contain. The last case is an error in
    // the statement itself, and its text must carry the provider's name.
    const struct {
        const char* provider;
        const char* statement;
        const char* message;
    } cases[] = {
        {"DtsPNmPreno", "delete from nm_preno", "sólo lee"},
        {"DtsPNmPreno", "select 1 as a; delete from nm_preno", "una sola sentencia"},
        {"DtsPNmPreno", "select cla_usua from zx_usuar", "ZX_USUAR"},
        {"DtsPBorrarTodo", "select 1 as a", "Proveedor desconocido: DtsPBorrarTodo"},
        {"DtsPNmPreno", "select no_such_column from nm_preno", "DtsPNmPreno"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        SClientDataSet q;
        q.setObjectName("QryX");
        q.setProviderName(c.provider);
        q.setRemoteServer(&connection);
        q.setCommandText(c.statement);
        // An exception that is not a DatabaseError is not caught here and fails the test.
        try {
            q.open();
            // Reached when open() did not throw. The failure is not fatal, so the remaining cases
            // and the final count still run.
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        }
        EXPECT_FALSE(q.active());
    }
    EXPECT_EQ(rows(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProviderStatementsTest, ::testing::ValuesIn(test::allBackends()),
                         [](const auto& info) {
                             // Becomes the end of the test's name, where GoogleTest accepts
                             // letters, digits and underscores.
                             return test::backendName(info.param).toStdString();
                         });

}  // namespace
}  // namespace zx
