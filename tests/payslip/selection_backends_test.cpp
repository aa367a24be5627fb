/*
 * Runs the same dialog conditions against a SQLite and a PostgreSQL demo server and compares the
 * number of rows selected. The expected number comes from a query written by hand and run directly
 * on the SQLite payroll file, so the dialog's translation of typed values is not checked against
 * itself.
 */
#include "tests/payslip/module_fixture.h"

namespace {

using payslip::test::ModuleFixture;
using zx::test::Backend;
using zx::test::DemoServer;

// The dialog's literals run on both engines of the server: the same
// selection gives the same rows on SQLite and on PostgreSQL.
class SelectionBackendsTest : public ModuleFixture, public ::testing::WithParamInterface<Backend> {
  protected:
    DemoServer& server() override { return DemoServer::shared(GetParam()); }

    void SetUp() override {
        // Has to come before the base SetUp, which needs the server. If PostgreSQL is required the
        // test is not skipped, so its absence cannot pass unnoticed.
        if (GetParam() == Backend::PostgreSQL && zx::test::testPostgres().isEmpty() &&
            !zx::test::postgresRequired()) {
            GTEST_SKIP() << "no test PostgreSQL (scripts/test.sh starts one)";
        }
        ModuleFixture::SetUp();
    }

    // Counted on the SQLite payroll, which holds the same rows.
    int expected(const QString& condition) {
        const QString name = QStringLiteral("zx-expected");
        // Stays -1 if the query fails, a number no record count can equal.
        int count = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(DemoServer::shared(Backend::SQLite).payroll().sqliteFile());
            db.open();
            QSqlQuery q(db);
            // Company 1 and the current month are the limits the form itself starts with; the
            // condition under test is added to them.
            q.exec(QStringLiteral("select count(*) from nm_preno where cod_empr = 1 and "
                                  "substr(fec_acum, 1, 7) = '%1' and %2")
                       .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM")), condition));
            if (q.next()) {
                count = q.value(0).toInt();
            }
        }
        // Comes after the block, when the connection and query objects no longer exist.
        QSqlDatabase::removeDatabase(name);
        return count;
    }
};

TEST_P(SelectionBackendsTest, TypedLiteralsSelectTheSameRowsOnEitherEngine) {
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QDate mid(first.year(), first.month(), 16);
    // Dates are typed day first but stored in year-first order, so for March 2024 "16/03/2024" is
    // compared with '2024-03-16'. The whole-day case compares the first ten characters, which
    // leaves out a time of day. In the last case the quotes must stay part of the value: if they
    // ended the literal, OR '1'='1' would select rows, where none are expected.
    const struct {
        const char* what;
        QList<Condition> conditions;
        QString sqlite;
    } cases[] = {
        {"employee and a date",
         {{"Identificación", "=", "1020304050"},
          {"Fecha Inicio", ">=", mid.toString(QStringLiteral("dd/MM/yyyy"))}},
         "cod_empl = 1020304050 and fec_inic >= '" + mid.toString(Qt::ISODate) + "'"},
        {"a whole day",
         {{"Identificación", "=", "1020304050"},
          {"Fecha Inicio", "=", first.toString(QStringLiteral("dd/MM/yyyy"))}},
         "cod_empl = 1020304050 and substr(fec_inic, 1, 10) = '" + first.toString(Qt::ISODate) +
             "'"},
        {"a decimal quantity", {{"Cantidad", ">", "9.5"}}, "can_acum > 9.5"},
        {"a contract prefix",
         {{"Nro. Contrato", "Comienza con", "CT-2019"}},
         "nro_cont like 'CT-2019%'"},
        {"a hostile text", {{"Nro. Contrato", "=", "CT-2019-0001' OR '1'='1"}}, "1 = 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(selectWithAll(c.conditions));
        EXPECT_TRUE(takeMessages().isEmpty());
        ASSERT_TRUE(module->QryNmPreno->active());
        EXPECT_EQ(module->QryNmPreno->recordCount(), expected(c.sqlite));
    }
    // Without rows starting on or after the 16th, the first case could compare 0 with 0 and prove
    // nothing.
    EXPECT_GT(expected("fec_inic >= '" + mid.toString(Qt::ISODate) + "'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, SelectionBackendsTest,
                         ::testing::ValuesIn(zx::test::allBackends()),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             // Puts the engine's name into the test's name, so a failure shows
                             // which one it was.
                             return zx::test::backendName(info.param).toStdString();
                         });

}  // namespace
