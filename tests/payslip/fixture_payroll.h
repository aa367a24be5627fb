/*
 * Writes test rows straight into the SQLite file of a shared demo server, over a second connection
 * beside the server's own. The typed helpers fill in company 1 and pass their columns to insert(),
 * which pads texts through padded() and reports a failed statement as a test failure. A
 * transaction stays open for the object's whole life: commit() ends one and begins the next, and
 * the destructor commits the rest, so other connections see the rows from those points on. Rows
 * stay in the file from case to case until reset() deletes them.
 */
#pragma once

// A small payroll written row by row for one test case: the demo payroll's
// users and companies stay, and the tables the slips are made from are
// emptied and refilled with the case's rows before the module is loaded.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <initializer_list>
#include <utility>

#include "tests/support/demo_server.h"

namespace payslip::test {

// The fixture month: every row lies in March 2024 unless a case says so.
inline QDate fixtureDay(int day) {
    // A day outside 1 to 31 gives an invalid QDate, not a day of the next month. The default dates
    // of the helpers below come from here.
    return QDate(2024, 3, day);
}

class FixturePayroll {
  public:
    using Column = std::pair<const char*, QVariant>;

    // One seeded server for the whole test program; its rows are rewritten
    // per case, so it is not the one the other suites read.
    static zx::test::DemoServer& server() {
        // Built on the first call and kept until the program ends, so later calls, from whichever
        // test, get the same server and the same file.
        static zx::test::DemoServer demo(
            zx::test::Backend::SQLite, zx::test::DemoPayrollOptions{3, QStringLiteral("2024-03")});
        demo.start();
        return demo;
    }

    // The random connection name keeps two fixtures alive at once from replacing each other's
    // entry in Qt's connection list. SQLite still lets one connection write at a time, so one
    // fixture's uncommitted rows hold up the other's writes.
    FixturePayroll() : name_(QUuid::createUuid().toString()) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(server().payroll().sqliteFile());
        EXPECT_TRUE(db_.open()) << db_.lastError().text().toStdString();
        db_.transaction();
    }

    ~FixturePayroll() {
        // The order matters. Closing with the transaction open would roll its rows back, and
        // removeDatabase() needs db_ emptied first, since Qt warns of a connection still in use
        // while a handle to it exists. A case that just lets the object go out of scope therefore
        // needs no commit() call.
        db_.commit();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }

    // A copy would share the connection name, and the first of the two destructors would close and
    // remove it under the other.
    FixturePayroll(const FixturePayroll&) = delete;
    FixturePayroll& operator=(const FixturePayroll&) = delete;

    // Writes what was added so far; the server reads it from then on.
    void commit() {
        EXPECT_TRUE(db_.commit()) << db_.lastError().text().toStdString();
        db_.transaction();
    }

    // Empties every table a slip is made from and writes the code tables of
    // company 1 that the cases share.
    void reset() {
        // The deletes belong to the open transaction like the inserts, so the server sees the old
        // rows until the commit and then the new set at once.
        for (const char* table :
             {"NM_PRENO", "NM_ACUMU", "BI_EMPLE", "NM_CONTR", "NM_CUENT", "BI_HVINT", "NM_HSUEL",
              "NM_NOVED", "NM_CONCE", "NM_PARCO", "NM_ENTID", "GN_CCOST", "BI_CARGO"}) {
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        }
        struct Concept {
            int code;
            const char* name;
            const char* type;
            const char* balance;
        };
        // The types cover I, D and a blank one (70), and two of the deductions, 60 and 61, have S
        // in res_sald, so cases can pick a concept of either kind.
        const Concept concepts[] = {
            {1, "SUELDO BASICO", "I", "N"},      {3, "HORAS EXTRAS", "I", "N"},
            {50, "APORTE SALUD", "D", "N"},      {51, "APORTE PENSION", "D", "N"},
            {52, "FONDO SOLIDARIDAD", "D", "N"}, {60, "PRESTAMO EMPRESA", "D", "S"},
            {61, "LIBRANZA", "D", "S"},          {70, "DESCUENTO VARIOS", " ", "N"},
        };
        for (const Concept& c : concepts) {
            insert("NM_CONCE", {{"cod_empr", 1},
                                {"cod_conc", c.code},
                                {"nom_conc", c.name},
                                {"tip_conc", c.type},
                                {"res_sald", c.balance},
                                {"cod_acum", 0}});
        }
        // Codes 50, 51 and 52 point at concepts written above; 53 and 80 have no concept row here,
        // so a case that moves them inserts its own.
        insert("NM_PARCO", {{"cod_empr", 1},
                            {"cod_pens", 51},
                            {"cod_salu", 50},
                            {"cod_fons", 52},
                            {"cod_rete", 53},
                            {"COD_CSCG", 80}});
        struct Entity {
            int code;
            const char* type;
            int branch;
            const char* name;
        };
        // Code 2 comes twice, with branches 0 and 1, so a bank is told apart by code and branch
        // together.
        const Entity entities[] = {
            {10, "AFP", 0, "PORVENIR"},
            {12, "AFP", 0, "COLFONDOS"},
            {21, "EPS", 0, "SURA"},
            {2, "BAN", 0, "BANCOLOMBIA"},
            {2, "BAN", 1, "BANCOLOMBIA CENTRO"},
            {3, "COR", 0, "DAVIVIENDA"},
        };
        for (const Entity& e : entities) {
            insert("NM_ENTID", {{"cod_empr", 1},
                                {"cod_enti", e.code},
                                {"tip_enti", e.type},
                                {"cod_sucu", e.branch},
                                {"nom_enti", e.name}});
        }
        insert("GN_CCOST", {{"cod_empr", 1}, {"cod_ccos", 10}, {"nom_ccos", "ADMINISTRACION"}});
        insert("GN_CCOST", {{"cod_empr", 1}, {"cod_ccos", 20}, {"nom_ccos", "PLANTA"}});
        // std::pair turns the literals into const char*, which gives the three entries one type
        // although their texts differ in length; the list needs that.
        for (const auto& [code, name] :
             {std::pair{"PRO001", "PROFESIONAL"}, std::pair{"PRO002", "PROFESIONAL JUNIOR"},
              std::pair{"DIR001", "DIRECTOR"}}) {
            insert("BI_CARGO",
                   {{"cod_empr", 1}, {"cod_carg", code}, {"nom_carg", name}, {"cod_nive", "02"}});
        }
    }

    // A row of any table; fixed-width texts are padded as char(N) keeps them.
    void insert(const char* table, std::initializer_list<Column> columns) {
        QStringList names;
        QStringList marks;
        for (const Column& c : columns) {
            names << QLatin1String(c.first);
            marks << QStringLiteral("?");
        }
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(table), names.join(QLatin1Char(',')),
                           marks.join(QLatin1Char(','))));
        // Values are bound by position, so this loop has to walk the columns in the order the
        // names were joined in. Table and column names go into the text because SQL cannot bind
        // them.
        for (const Column& c : columns) {
            q.addBindValue(padded(QLatin1String(table), QLatin1String(c.first), c.second));
        }
        EXPECT_TRUE(q.exec()) << table << ": " << q.lastError().text().toStdString();
    }

    // Cases fill this with designated initializers, which must follow the order of declaration, so
    // moving a field breaks its callers. A default QVariant is written as NULL, and centre 10 is
    // the one reset() names ADMINISTRACION.
    struct Movement {
        double empleado;
        const char* contrato;
        int concepto;
        int secuencia = 1;
        QDate fecha = fixtureDay(31);
        QVariant cantidad = QVariant();
        double valor = 0;
        QVariant total = QVariant();
        QVariant centro = 10;
    };

    // A payroll movement of company 1 in NM_PRENO or NM_ACUMU.
    void movement(const Movement& m, const char* table = "NM_PRENO") {
        insert(table, {{"cod_empr", 1},
                       {"cod_empl", m.empleado},
                       {"nro_cont", m.contrato},
                       {"cod_conc", m.concepto},
                       {"sec_conc", m.secuencia},
                       {"fec_acum", QDateTime(m.fecha, QTime(0, 0))},
                       {"can_acum", m.cantidad},
                       {"val_acum", m.valor},
                       {"val_tota", m.total},
                       {"cod_ccos", m.centro}});
    }

    void employee(double empleado, const char* nombres, const char* apellidos,
                  const char* interno) {
        insert("BI_EMPLE", {{"cod_empr", 1},
                            {"cod_empl", empleado},
                            {"nom_empl", nombres},
                            {"ape_empl", apellidos},
                            {"cod_inte", interno}});
    }

    // PRO001 or DIR001 as cargo and 10 or 20 as centro match rows of reset(); centro is a QVariant
    // so that it can also be null.
    void contract(double empleado, const char* contrato, const char* cargo, QVariant centro,
                  double sueldo) {
        insert("NM_CONTR", {{"cod_empr", 1},
                            {"cod_empl", empleado},
                            {"nro_cont", contrato},
                            {"cod_carg", cargo},
                            {"cod_ccos", centro},
                            {"sue_basi", sueldo}});
    }

    // The triple of tipo, entidad and sucursal picks a row of NM_ENTID: "BAN", 2, 1 is BANCOLOMBIA
    // CENTRO.
    void account(double empleado, const char* contrato, const char* tipo, int entidad, int sucursal,
                 const char* numero, QDate inicio = fixtureDay(1), QVariant anterior = QVariant()) {
        insert("NM_CUENT", {{"cod_empr", 1},
                            {"cod_empl", empleado},
                            {"nro_cont", contrato},
                            {"cod_enti", entidad},
                            {"nro_cuen", numero},
                            {"tip_enti", tipo},
                            {"cod_sucu", sucursal},
                            {"fec_inic", QDateTime(inicio, QTime(0, 0))},
                            {"ant_enti", anterior}});
    }

    // The default pago is the default date of a Movement, so the two fall on the same day unless a
    // case says otherwise.
    void novelty(double empleado, const char* contrato, int concepto, int secuencia, double saldo,
                 QDate pago = fixtureDay(31)) {
        insert("NM_NOVED", {{"cod_empr", 1},
                            {"cod_conc", concepto},
                            {"cod_empl", empleado},
                            {"sec_conc", secuencia},
                            {"nro_cont", contrato},
                            {"fec_pago", QDateTime(pago, QTime(0, 0))},
                            {"sal_nove", saldo}});
    }

    // The statement runs as written, inside the open transaction. Nothing is padded here, so a
    // text compared with a char(N) column has to carry its blanks.
    void exec(const QString& statement) {
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(statement))
            << statement.toStdString() << ": " << q.lastError().text().toStdString();
    }

  private:
    // Null, numeric and date values pass unchanged; texts given as const char* arrive as QString
    // and are padded.
    QVariant padded(const QString& table, const QString& column, const QVariant& value) {
        if (value.typeId() != QMetaType::QString) {
            return value;
        }
        const QString key = table.toUpper() + QLatin1Char('.') + column.toLower();
        if (!widths_.contains(table.toUpper())) {
            // The bare table name marks the table as looked up, so its columns are read once per
            // fixture. Column widths lie beside it under keys such as "NM_CONCE.nom_conc".
            widths_.insert(table.toUpper(), 0);
            QSqlQuery q(db_);
            q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
            while (q.next()) {
                const QString type = q.value(2).toString().toLower();
                if (type.startsWith(QLatin1String("char("))) {
                    // "char(10)" loses its first five characters and the closing bracket, which
                    // leaves 10. A type such as varchar(40) does not start with "char(" and gets
                    // no entry.
                    widths_.insert(
                        table.toUpper() + QLatin1Char('.') + q.value(1).toString().toLower(),
                        type.mid(5).chopped(1).toInt());
                }
            }
        }
        // A column without an entry gives 0 and keeps its text. With width 10, "C1" gains eight
        // blanks; a text longer than the width is not cut.
        const int width = widths_.value(key);
        return width > 0 ? QVariant(value.toString().leftJustified(width)) : value;
    }

    QString name_;
    QSqlDatabase db_;
    QHash<QString, int> widths_;
};

}  // namespace payslip::test
