/*
 * Checks what the looked-up fields of a payroll row show when its codes lead nowhere: a fixed
 * text, null or an empty string, depending on the field. The tests use a demo server of their own,
 * whose SQLite payroll gets four altered copies of a real row before the server starts. SetUp
 * selects exactly these rows through the dialog, and each test then moves to one of them by its
 * contract and reads the Dtf fields of that row.
 */
#include <QSqlError>

#include "tests/payslip/module_fixture.h"

namespace {

using payslip::test::ModuleFixture;
using zx::test::Backend;
using zx::test::DemoServer;

// Copies of one movement of the known employee with codes that the lookups
// do not find, under contracts MISS-1 to MISS-4.
const char* const kMissRows[] = {
    // An employee unknown to the company, with nothing to name.
    "cod_empl = 999, nro_cont = 'MISS-1', COD_CARG = NULL, COD_TERC = NULL, COD_GPRO = NULL, "
    "cod_conc = 999, cod_cenp = 999, cod_ccos = 999, cod_tnom = 99, cod_arbo = NULL",
    // A position whose level the level table lacks.
    "nro_cont = 'MISS-2', COD_CARG = 'AUX999'",
    // A position code without a position.
    "nro_cont = 'MISS-3', COD_CARG = 'ZZZ999'",
    // Level 2 without a code: only level 1 can be named.
    "nro_cont = 'MISS-4', cod_niv2 = NULL",
};

// Built at the first call and then shared by the tests of this suite, so the extra rows are
// inserted once and stay out of the other suites' servers.
DemoServer& missesServer() {
    static DemoServer* server = [] {
        auto* s = new DemoServer(Backend::SQLite);
        if (!s->payroll().create()) {
            return s;
        }
        const QString name = QStringLiteral("zx-misses");
        {
            // The inner block ends the life of the connection object and its query before
            // removeDatabase; Qt warns about a connection that is still in use and leaves its
            // queries unusable.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(s->payroll().sqliteFile());
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("select * from nm_preno limit 0"));
            QStringList columns;
            for (int i = 0; i < q.record().count(); ++i) {
                columns << q.record().fieldName(i);
            }
            // The source row is taken from the current month, since the form opens on that period
            // and would not select a copy from another one. In July 2024 the prefix compared would
            // be '2024-07'.
            for (const char* changes : kMissRows) {
                // Insert a copy, then change it.
                q.exec(QStringLiteral("insert into nm_preno select * from nm_preno where "
                                      "cod_empl = 1020304050 and cod_conc = 1 and "
                                      "substr(fec_acum, 1, 7) = '%1' limit 1")
                           .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM"))));
                // last_insert_rowid() is kept per connection, so the update has to follow its own
                // insert on this same connection. Otherwise it would change another row.
                q.exec(QStringLiteral("update nm_preno set %1 where rowid = last_insert_rowid()")
                           .arg(QString::fromLatin1(changes)));
            }
        }
        QSqlDatabase::removeDatabase(name);
        s->start();
        // Runs when the application object is destroyed. A post routine is a plain function
        // pointer and can capture nothing, so it reaches the server through missesServer(), which
        // by then just returns the existing one.
        qAddPostRoutine([] { missesServer().stop(); });
        return s;
    }();
    return *server;
}

class RowLookupMissesTest : public ModuleFixture {
  protected:
    DemoServer& server() override { return missesServer(); }

    void SetUp() override {
        ModuleFixture::SetUp();
        ASSERT_TRUE(selectWith(QStringLiteral("Nro. Contrato"), QStringLiteral("Comienza con"),
                               QStringLiteral("MISS-")));
        // Also proves the set-up above: a copy whose update failed would keep its old contract and
        // be missing from the count.
        ASSERT_EQ(module->QryNmPreno->recordCount(), 4);
    }

    // Makes the row current, so that the Dtf fields read afterwards are computed from its codes. A
    // contract that is not found fails the test here.
    void row(const char* contract) {
        ASSERT_TRUE(module->QryNmPreno->locate(QStringLiteral("nro_cont"),
                                               zx::Value(QString::fromLatin1(contract))));
    }
};

// The employee's names get fixed texts, compared with their trailing spaces, while the other
// lookups give null. The internal code is compared as an empty string.
TEST_F(RowLookupMissesTest, UnknownEmployeeGetsTheFixedTextsAndUnknownCodesStayNull) {
    row("MISS-1");
    EXPECT_EQ(module->QryNmPrenoDtfNomEmpl->asString(), QStringLiteral("NO EXISTE EN  "));
    EXPECT_EQ(module->QryNmPrenoDtfApeEmpl->asString(), QStringLiteral("BASE DE DATOS "));
    EXPECT_EQ(module->QryNmPrenoDtfCodInte->asString(), QString());
    for (zx::Field* f :
         {module->QryNmPrenoDtfCodNive, module->QryNmPrenoDtfNmbNive, module->QryNmPrenoDtfNmbCarg,
          module->QryNmPrenoDtfNmbTerc, module->QryNmPrenoDtfNmbGpro, module->QryNmPrenoDtfNomConc,
          module->QryNmPrenoDtfCenPago, module->QryNmPrenoDtfCenCosto, module->QryNmPrenoDtfClaNomi,
          module->QryNmPrenoDtfNmbEmpresa}) {
        SCOPED_TRACE(f->fieldName().toStdString());
        EXPECT_TRUE(f->isNull());
    }
    // A null tree code leaves every level name empty.
    EXPECT_EQ(module->QryNmPrenoDtfNmbNiv1->asString(), QString());
    EXPECT_TRUE(takeMessages().isEmpty());
}

// Here the position itself is found, with its name and level code 06; only the step from the level
// code to the level's name fails. The employee's code is unchanged in this copy, so the name must
// not be the fixed miss text.
TEST_F(RowLookupMissesTest, PositionWithoutLevelRowGetsTheFixedLevelName) {
    row("MISS-2");
    EXPECT_EQ(module->QryNmPrenoDtfCodNive->asString().trimmed(), QStringLiteral("06"));
    EXPECT_EQ(module->QryNmPrenoDtfNmbNive->asString(),
              QStringLiteral("NOMBRE NO DEFINIDO EN VARSIL."));
    EXPECT_EQ(module->QryNmPrenoDtfNmbCarg->asString().trimmed(), QStringLiteral("APRENDIZ SENA"));
    EXPECT_FALSE(module->QryNmPrenoDtfNomEmpl->asString().startsWith(QStringLiteral("NO EXISTE")));
}

// The level code is read from the position, so without a position there is no level to look up and
// the fixed level name does not appear either.
TEST_F(RowLookupMissesTest, PositionCodeWithoutPositionLeavesThePositionNamesNull) {
    row("MISS-3");
    EXPECT_TRUE(module->QryNmPrenoDtfCodNive->isNull());
    EXPECT_TRUE(module->QryNmPrenoDtfNmbNive->isNull());
    EXPECT_TRUE(module->QryNmPrenoDtfNmbCarg->isNull());
}

// The copy keeps its codes for the levels after 2, yet their names stay empty as well: naming
// stops at the first level without a code.
TEST_F(RowLookupMissesTest, LevelWithoutCodeStopsTheLevelNames) {
    row("MISS-4");
    for (zx::Field* f : {module->QryNmPrenoDtfNmbNiv2, module->QryNmPrenoDtfNmbNiv3,
                         module->QryNmPrenoDtfNmbNiv7}) {
        EXPECT_EQ(f->asString(), QString());
    }
}

}  // namespace
