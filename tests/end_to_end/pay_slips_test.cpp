// The month's pay slips of the demo company from host, module and server, in
// both layouts, read back from the PDF files.

#include "tests/end_to_end/menu_batch.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "server/demo_seed.h"

namespace {

using end_to_end::Login;
using zx::test::Backend;

class PaySlipsEndToEnd : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (GetParam() == Backend::PostgreSQL && zx::test::testPostgres().isEmpty() &&
            !zx::test::postgresRequired()) {
            GTEST_SKIP() << "no test PostgreSQL (scripts/test.sh starts one)";
        }
        ASSERT_TRUE(out.isValid());
    }

    QTemporaryDir out;
};

TEST_P(PaySlipsEndToEnd, BothLayoutsOfTheMonthAreWrittenAsPdf) {
    zx::test::DemoServer& server = zx::test::DemoServer::shared(GetParam());
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString vouchers = out.filePath(QStringLiteral("comprobantes.pdf"));
    const QString pages = out.filePath(QStringLiteral("paginas.pdf"));

    Login login;
    login.server = server.address();
    const auto run = end_to_end::runMenu(login, end_to_end::bothLayoutsScript(vouchers, pages));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(end_to_end::entriesOf(out.path()),
              (QStringList{QStringLiteral("comprobantes.pdf"), QStringLiteral("paginas.pdf")}));

    // The known employee's slip of the month, in each layout.
    for (const QString& file : {vouchers, pages}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = end_to_end::pdfText(file);
        for (const char* expected : {
                 "INDUSTRIAS ANDINAS DEL VALLE S.A.",
                 "1,020,304,050",
                 "PRO001",
                 "$ 4,734,375.00",
                 "$ 878,750.00",
                 "$ 3,855,625.00",
                 "TRES MILLONES OCHOCIENTOS CINCUENTA Y CINCO MIL SEISCIENTOS VEINTICINCO",
             }) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        }
        // Only the company of the session.
        EXPECT_FALSE(text.contains(QStringLiteral("COMERCIALIZADORA DEL CARIBE")));
    }

    // The same slips in both: each ends with its net amount, one slip per page
    // in the page layout, several per page in the voucher layout.
    const int slips = end_to_end::pdfText(pages).count(QStringLiteral("Neto a Pagar"));
    EXPECT_GT(slips, zx::server::demo::kFixedEmployees);
    EXPECT_EQ(end_to_end::pdfText(vouchers).count(QStringLiteral("Neto a Pagar")), slips);
    EXPECT_EQ(end_to_end::pdfPages(pages), slips);
    EXPECT_LT(end_to_end::pdfPages(vouchers), slips);
}

// A pre-payroll row of employee code 0 (a copy of one of the known
// employee's rows of the month, with its own contract and amount) prints on its own slip,
// in both layouts, and the known employee's slip keeps its own pay.
TEST(PaySlipOfEmployeeZero, PrintsItsOwnLineAndTotals) {
    zx::test::DemoServer server(Backend::SQLite, {.employees = zx::server::demo::kFixedEmployees});
    ASSERT_TRUE(server.payroll().create()) << server.payroll().error().toStdString();
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cero"));
        db.setDatabaseName(server.payroll().sqliteFile());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& statement : {
                 QStringLiteral(
                     "CREATE TEMP TABLE cero AS SELECT * FROM NM_PRENO WHERE cod_empr = 1 "
                     "AND cod_empl = %1 ORDER BY fec_acum DESC, val_acum DESC LIMIT 1")
                     .arg(zx::server::demo::kKnownEmployee, 0, 'f', 0),
                 QStringLiteral("UPDATE cero SET cod_empl = 0, nro_cont = 'CT-CERO', "
                                "val_acum = 777777, val_tota = NULL"),
                 QStringLiteral("INSERT INTO NM_PRENO SELECT * FROM cero"),
             }) {
            ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
        }
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM NM_PRENO WHERE cod_empl = 0")));
        ASSERT_TRUE(q.next());
        ASSERT_EQ(q.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cero"));
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    QTemporaryDir out;
    const QString vouchers = out.filePath(QStringLiteral("comprobantes.pdf"));
    const QString pages = out.filePath(QStringLiteral("paginas.pdf"));
    Login login;
    login.server = server.address();
    const auto run = end_to_end::runMenu(login, end_to_end::bothLayoutsScript(vouchers, pages));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const QString& file : {vouchers, pages}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = end_to_end::pdfText(file);
        EXPECT_TRUE(text.contains(QStringLiteral("777,777"))) << "the slip's own line";
        EXPECT_TRUE(text.contains(QStringLiteral("$ 777,777.00"))) << "its own totals";
        EXPECT_TRUE(text.contains(QStringLiteral("$ 3,855,625.00"))) << "the known employee's net";
    }
    // In the page layout the slip has a page of its own without another's pay.
    const QStringList byPage = end_to_end::pdfText(pages).split(QChar(0x0C));
    int own = 0;
    for (const QString& page : byPage) {
        if (page.contains(QStringLiteral("777,777"))) {
            ++own;
            EXPECT_FALSE(page.contains(QStringLiteral("$ 3,855,625.00")));
        }
    }
    EXPECT_EQ(own, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, PaySlipsEndToEnd, ::testing::ValuesIn(zx::test::allBackends()),
                         [](const auto& info) {
                             return zx::test::backendName(info.param).toStdString();
                         });

}  // namespace
