// The payroll schema and the demo seeding, on a real SQLite file and, when
// ZX_TEST_PG names a server, on a real PostgreSQL: every statement the module
// sends runs unchanged with its parameters bound.

#include <gtest/gtest.h>
#include <sodium.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <map>

#include "server/database_open.h"
#include "server/demo_seed.h"
#include "server/payroll_schema.h"

namespace zx::server {
namespace {

const QDate kMonth(2026, 3, 1);
const QDate kLastDay(2026, 3, 31);
const QString kContract = QString::fromLatin1(demo::kKnownContract);

QDateTime at(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

SeedOptions demoOptions() {
    SeedOptions options;
    options.employees = 40;
    options.month = kMonth;
    return options;
}

bool pgRequired() {
    return qEnvironmentVariableIntValue("ZX_REQUIRE_PG") != 0;
}

// One seeded database per engine and test process.
class SeededDatabases {
  public:
    static SeededDatabases& instance() {
        static SeededDatabases databases;
        return databases;
    }

    // The connection name, or empty with the reason in error.
    QString connection(const QString& engine, QString* error) {
        auto found = names_.find(engine);
        if (found != names_.end()) {
            return found->second;
        }
        const QString name = QStringLiteral("schema-seed-") + engine;
        QString problem;
        bool ok = false;
        if (engine == QLatin1String("SQLite")) {
            const QString path = dir_.filePath(QStringLiteral("payroll.db"));
            const SeedResult seeded = seedSqliteFile(path, demoOptions());
            problem = seeded.message;
            ok = seeded && openSqlite(path, name, true, &problem);
        } else {
            ok = createPgDatabase(&problem);
            if (ok) {
                const SeedResult seeded = seedPostgres(pgConninfo_, demoOptions());
                problem = seeded.message;
                ok = seeded && openPostgres(pgConninfo_, name, &problem);
            }
        }
        if (!ok) {
            *error = problem;
            return {};
        }
        names_[engine] = name;
        return name;
    }

    ~SeededDatabases() {
        for (const auto& entry : names_) {
            QSqlDatabase::database(entry.second, false).close();
            QSqlDatabase::removeDatabase(entry.second);
        }
        if (!pgDatabase_.isEmpty()) {
            QString error;
            if (openPostgres(qEnvironmentVariable("ZX_TEST_PG"), QStringLiteral("schema-drop"),
                             &error)) {
                {
                    QSqlQuery(QSqlDatabase::database(QStringLiteral("schema-drop")))
                        .exec(QStringLiteral("drop database %1").arg(pgDatabase_));
                }
                QSqlDatabase::database(QStringLiteral("schema-drop"), false).close();
                QSqlDatabase::removeDatabase(QStringLiteral("schema-drop"));
            }
        }
    }

  private:
    // A database of its own, so other suites on the same server are untouched.
    bool createPgDatabase(QString* error) {
        const QString base = qEnvironmentVariable("ZX_TEST_PG");
        pgDatabase_ = QStringLiteral("zx_schema_seed_%1_%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        if (!openPostgres(base, QStringLiteral("schema-create"), error)) {
            pgDatabase_.clear();
            return false;
        }
        bool ok = false;
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("schema-create")));
            ok = q.exec(QStringLiteral("create database %1").arg(pgDatabase_));
            if (!ok) {
                *error = q.lastError().text();
            }
        }
        QSqlDatabase::database(QStringLiteral("schema-create"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("schema-create"));
        if (!ok) {
            pgDatabase_.clear();
            return false;
        }
        pgConninfo_ = base + QStringLiteral(" dbname=") + pgDatabase_;
        return true;
    }

    QTemporaryDir dir_;
    QString pgDatabase_;
    QString pgConninfo_;
    std::map<QString, QString> names_;
};

class SeededPayrollTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const QString engine = QString::fromLatin1(GetParam());
        if (engine == QLatin1String("PostgreSQL") && qEnvironmentVariableIsEmpty("ZX_TEST_PG")) {
            if (pgRequired()) {
                FAIL() << "ZX_REQUIRE_PG is set but ZX_TEST_PG is empty";
            }
            GTEST_SKIP() << "ZX_TEST_PG not set: no PostgreSQL to test against";
        }
        QString error;
        name_ = SeededDatabases::instance().connection(engine, &error);
        ASSERT_FALSE(name_.isEmpty()) << error.toStdString();
    }

    QSqlDatabase db() const { return QSqlDatabase::database(name_); }

    QString name_;
};

using Params = std::vector<std::pair<const char*, QVariant>>;
using Check = std::function<void(QSqlQuery&)>;

struct StatementCase {
    const char* dataset;
    std::vector<const char*> lines;
    Params params;
    int rows;  // -1: at least one
    Check check;
};

// As the module sends it: each line followed by a carriage return and a line
// feed.
QString commandText(const std::vector<const char*>& lines) {
    QString text;
    for (const char* line : lines) {
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    }
    return text;
}

QString trimmed(const QVariant& v) {
    return v.toString().trimmed();
}

const Params kCompany = {{":P_COD_EMPR", 1}};
const Params kKnownContractParams = {
    {":COD_EMPR", 1}, {":COD_EMPL", demo::kKnownEmployee}, {":NRO_CONT", kContract}};

std::vector<StatementCase> moduleStatements() {
    const QVariant first = at(kMonth);
    const QVariant last = at(kLastDay);
    const Params period = {{":FEC_INIC", first}, {":FEC_FINA", last}};
    auto withPeriod = [&](Params p) {
        p.insert(p.end(), period.begin(), period.end());
        return p;
    };
    return {
        {"QryGnEmpre",
         {"SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, PAI_EMPR ", "FROM GN_EMPRE ",
          "WHERE (COD_EMPR = :PSM_COD_EMPR)"},
         {{":PSM_COD_EMPR", 1}},
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(trimmed(q.value("NOM_EMPR")), "INDUSTRIAS ANDINAS DEL VALLE S.A.");
             EXPECT_EQ(q.value("NOM_EMPR").toString().size(), 80) << "fixed text is padded";
             EXPECT_EQ(q.value("NIT_EMPR").toDouble(), 890123456.0);
             EXPECT_TRUE(q.value("BMP_REPO").toByteArray().startsWith("BM"));
         }},
        {"QryBiCargo",
         {"select a.cod_empr, a.cod_carg, a.nom_carg, a.gra_carg,",
          "          a.esc_carg, a.sue_basi, a.gas_repr, a.pri_tecn, ",
          "          a.pri_anti, a.num_carg, a.num_ocup, a.cod_nive,",
          "          b.nom_nive, b.nro_nive", "from bi_cargo a, ac_nivel b", "where",
          "  a.cod_empr = b.cod_empr", "  and a.cod_nive = b.cod_nive",
          "  and a.cod_empr = :P_COD_EMPR"},
         kCompany,
         11,  // the apprentice's level is missing
         {}},
        {"QryNmConce",
         {"select cod_empr,cod_conc, nom_conc,res_sald,tip_conc, cod_acum", "from    nm_conce ",
          "where cod_empr = :P_COD_EMPR"},
         kCompany,
         22,
         {}},
        {"QryNmParco",
         {"select cod_empr,cod_pens,cod_volu,cod_salu,cod_fons,cod_rete,",
          "       cod_vact,cod_vacd,cod_vacr,cod_cesa,cod_intc,cod_inde,",
          "       cod_suel,cod_con1,cod_con2,cod_con3,cod_inte,cod_tran,",
          "       cod_alim,COD_CSCG", "from   nm_parco", "where  cod_empr = :P_COD_EMPR", "", "",
          "", "", "", "", "", "", ""},
         kCompany,
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(q.value("cod_pens").toInt(), 51);
             EXPECT_EQ(q.value("cod_salu").toInt(), 50);
             EXPECT_EQ(q.value("cod_fons").toInt(), 52);
             EXPECT_EQ(q.value("cod_rete").toInt(), 53);
             EXPECT_EQ(q.value("COD_CSCG").toInt(), 80);
         }},
        {"QryNmEntid",
         {"select  cod_empr, cod_enti, nom_enti, tip_enti from nm_entid ",
          "where  cod_empr  =  :P_COD_EMPR",
          "AND        (tip_enti     =  'COR'  OR tip_enti = 'BAN')", "and          cod_sucu  =  0"},
         kCompany,
         4,
         {}},
        {"QryNmEntid2",
         {"select cod_empr, cod_enti, nom_enti, tip_enti", "from nm_entid",
          "where cod_empr = :P_COD_EMPR", "AND cod_sucu = 0",
          "AND (tip_enti in ('AFP', 'EPS', 'AFC'))", " "},
         kCompany,
         9,
         {}},
        {"QryNmSucur",
         {"select  cod_empr, cod_enti, nom_enti, tip_enti, cod_sucu", "from nm_entid ",
          "where  cod_empr  =  :P_COD_EMPR",
          "AND        (tip_enti     =  'COR'  OR tip_enti = 'BAN')", "and          cod_sucu  <> 0"},
         kCompany,
         6,
         {}},
        {"QryGnCcost",
         {"select  cod_empr,cod_ccos,nom_ccos", "from     gn_ccost",
          "where  cod_empr = :P_COD_EMPR", ""},
         kCompany,
         5,
         {}},
        {"QryNmCentp",
         {"select  cod_empr,cod_cenp,nom_cenp ", "from     nm_centp",
          "where  cod_empr = :P_COD_EMPR"},
         kCompany,
         3,
         {}},
        {"QryNmTNomi",
         {"SELECT  cod_empr,cod_tnom,nom_tnom ", "FROM     nm_tnomi",
          "WHERE  cod_empr = :P_COD_EMPR"},
         kCompany,
         2,
         {}},
        {"QryGnArbol",
         {"select  cod_empr,cod_arbo,nom_arbo,can_nive,cap_fija ", "from     gn_arbol",
          "where  cod_empr = :P_COD_EMPR", "and      ide_arbo  = 'BI'"},
         kCompany,
         3,
         {}},
        {"QryGnNivel",
         {"select nv.cod_arbo, nv.num_nive, nv.cod_nive, nv.nom_nive, an.rmt_aniv",
          "from gn_nivel nv, gn_anive an", "where (nv.cod_empr = an.cod_empr) and",
          "(nv.cod_arbo = an.cod_arbo) and", "(nv.ide_arbo = an.ide_arbo) and",
          "(nv.num_nive = an.num_nive) and", "(nv.cod_nive = an.cod_nive) and",
          "(nv.IDE_NIVE = an.IDE_NIVE) and", "(nv.cod_empr = :P_COD_EMPR) and",
          "(nv.ide_arbo = 'BI')"},
         {{":P_COD_EMPR", 1}},
         25,  // 7 + 15 + 3 nodes
         {}},
        {"QryCodNive",
         {"select cod_nive", "  from bi_cargo", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_carg = :PSTCOD_CARG"},
         {{":PSMCOD_EMPR", 1}, {":PSTCOD_CARG", "PRO001"}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(q.value("COD_NIVE").toString(), "02"); }},
        {"QryNomNive",
         {"select nom_nive", "  from ac_nivel", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_nive = :PSTCOD_NIVE"},
         {{":PSMCOD_EMPR", 1}, {":PSTCOD_NIVE", "02"}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(trimmed(q.value("NOM_NIVE")), "PROFESIONAL"); }},
        {"QryTercero",
         {"select nom_terc", "  from gn_terce", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_terc = :PFLCOD_TERC"},
         {{":PSMCOD_EMPR", 1}, {":PFLCOD_TERC", 890903938.0}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(trimmed(q.value("NOM_TERC")), "BANCOLOMBIA S.A."); }},
        {"QryCargo",
         {"select nom_carg", "  from bi_cargo", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_carg = :PSTCOD_CARG  "},
         {{":PSMCOD_EMPR", 1}, {":PSTCOD_CARG", "PRO001"}},
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(trimmed(q.value("NOM_CARG")), QString::fromUtf8("PROFESIONAL DE NÓMINA"));
         }},
        {"QryProto",
         {"select nom_gpro", "  from nm_gprot", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_gpro = :PSMCOD_GPRO"},
         {{":PSMCOD_EMPR", 1}, {":PSMCOD_GPRO", 1}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(trimmed(q.value("NOM_GPRO")), "PROTOTIPO ADMINISTRATIVO"); }},
        {"QryBiEmple",
         {"SELECT nom_empl,ape_empl,cod_inte FROM BI_EMPLE ", " WHERE COD_EMPR =:COD_EMPR",
          "      AND COD_EMPL =:COD_EMPL"},
         {{":COD_EMPR", 1}, {":COD_EMPL", demo::kKnownEmployee}},
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(q.value("nom_empl").toString(), QString::fromUtf8("CARLOS ANDRÉS"));
             EXPECT_EQ(q.value("ape_empl").toString(), QString::fromUtf8("PÉREZ GÓMEZ"));
             EXPECT_EQ(q.value("cod_inte").toString(), "EMP0000001");
         }},
        {"QryGnAnive",
         {"SELECT RMT_ANTE", "FROM GN_ANIVE", "WHERE (COD_EMPR = :P_COD_EMPR) AND",
          "(COD_ARBO = :P_COD_ARBO) AND", "(IDE_ARBO = 'BI') AND", "(RMT_ANIV = :P_RMT_NIVE) AND",
          "(COD_NIVE = :P_COD_NIVE) AND", "(NUM_NIVE = :P_NUM_NIVE)"},
         {{":P_COD_EMPR", 1},
          {":P_COD_ARBO", 1},
          {":P_RMT_NIVE", demo::kKnownNode},
          {":P_COD_NIVE", 101},
          {":P_NUM_NIVE", 3}},
         1,
         [](QSqlQuery& q) { EXPECT_EQ(q.value("RMT_ANTE").toInt(), 1101); }},
        {"QryNmCuent",
         {"select cod_empr, cod_empl, nro_cont,cod_enti,nro_cuen, tip_enti, cod_sucu  ",
          "from nm_cuent  ", "where  cod_empr = :COD_EMPR ",
          " AND (tip_enti = 'COR' OR tip_enti = 'BAN')", " AND COD_EMPL = :COD_EMPL",
          " AND NRO_CONT = :NRO_CONT"},
         kKnownContractParams,
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(trimmed(q.value("nro_cuen")), "0012345678901");
             EXPECT_EQ(q.value("cod_enti").toInt(), 2);
             EXPECT_EQ(q.value("tip_enti").toString(), "BAN");
             EXPECT_EQ(q.value("cod_sucu").toInt(), 1);
         }},
        {"QryNmCuent2",
         {"select cod_empr, cod_empl, nro_cont,cod_enti, tip_enti ,",
          "fec_inic, ant_enti, ant_sucu", "from nm_cuent", "WHERE  cod_empr =:P_COD_EMPR",
          "AND COD_EMPL = :COD_EMPL", "AND NRO_CONT = :NRO_CONT",
          "AND (tip_enti in ('EPS', 'AFP', 'AFC'))", " "},
         {{":P_COD_EMPR", 1}, {":COD_EMPL", demo::kKnownEmployee}, {":NRO_CONT", kContract}},
         2,
         [](QSqlQuery& q) {
             do {
                 if (q.value("tip_enti").toString() == QLatin1String("AFP")) {
                     EXPECT_EQ(q.value("cod_enti").toInt(), 10);
                     EXPECT_EQ(q.value("ant_enti").toString(), "00012");
                     EXPECT_EQ(q.value("fec_inic").toDateTime(), at(kMonth.addMonths(1)));
                 }
             } while (q.next());
         }},
        {"QryBiHvint",
         {"select cod_carg from bi_hvint ", "where cod_empr = :pCodEmpr",
          " and cod_empl = :pCodEmpl and nro_cont = :pNroCont", " and act_hora <= :pFecFina ",
          "order by rmt_hvin desc"},
         {{":pCodEmpr", 1},
          {":pCodEmpl", demo::kKnownEmployee},
          {":pNroCont", kContract},
          {":pFecFina", at(kLastDay)}},
         2,  // the change of the following month stays out
         [](QSqlQuery& q) { EXPECT_EQ(q.value("cod_carg").toString(), "PRO001"); }},
        {"QryNmContrSalar",
         {"SELECT COD_CARG,COD_CCOS,SUE_BASI FROM NM_CONTR  ", " WHERE COD_EMPR =:COD_EMPR",
          "   AND COD_EMPL =:COD_EMPL", "   AND NRO_CONT =:NRO_CONT"},
         kKnownContractParams,
         1,
         [](QSqlQuery& q) {
             EXPECT_EQ(q.value("COD_CARG").toString(), "PRO001");
             EXPECT_EQ(q.value("COD_CCOS").toInt(), 10);
             EXPECT_EQ(q.value("SUE_BASI").toDouble(), 4200000.0);
         }},
        {"QryNmHsuel",
         {"select sue_basi from nm_hsuel ", "where cod_empr =:cod_empr ",
          "  and cod_empl =:cod_empl ", "  and nro_cont =:nro_cont ",
          "  and fec_nove <= :fec_nove ", "  order by rmt_hsue desc "},
         {{":cod_empr", 1},
          {":cod_empl", demo::kKnownEmployee},
          {":nro_cont", kContract},
          {":fec_nove", at(kLastDay)}},
         2,
         [](QSqlQuery& q) { EXPECT_EQ(q.value("sue_basi").toDouble(), demo::kKnownSalary); }},
        {"QryNmNoved",
         {"select  a.cod_empr,a.cod_conc,a.cod_empl,a.sec_conc,a.sal_nove,a.nro_cont,a.fec_pago ",
          "from     nm_noved a,nm_conce b ", "where  a.cod_empr = b.cod_empr ",
          "  and  a.cod_conc = b.cod_conc", "  and  b.res_sald = 'S' ",
          "  and  a.cod_empr = :P_COD_EMPR ", "  and  a.cod_empl = :P_COD_EMPL ",
          "  and  a.nro_cont  = :P_NRO_CONT ", "  and  a.fec_pago >=:FEC_PAGOI ",
          "  and  a.fec_pago <=:FEC_PAGOF "},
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
         {"select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA"},
         period,
         -1,
         [](QSqlQuery& q) {
             const TableDef* table = findTable(u"NM_PRENO");
             ASSERT_EQ(q.record().count(), 60);
             for (int i = 0; i < 60; ++i) {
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
             EXPECT_EQ(q.value("VAL_ACUM").toDouble(), 500000.0);
             EXPECT_EQ(q.value("CAN_REGI").toInt(), 2);
         }},
    };
}

TEST_P(SeededPayrollTest, RunsEveryModuleStatementWithBoundParameters) {
    for (const StatementCase& c : moduleStatements()) {
        SCOPED_TRACE(c.dataset);
        QSqlQuery q(db());
        ASSERT_TRUE(q.prepare(commandText(c.lines))) << q.lastError().text().toStdString();
        for (const auto& [name, value] : c.params) {
            q.bindValue(QString::fromLatin1(name), value);
        }
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        int rows = 0;
        while (q.next()) {
            ++rows;
        }
        if (c.rows < 0) {
            EXPECT_GT(rows, 0);
        } else {
            EXPECT_EQ(rows, c.rows);
        }
        if (c.check && rows > 0) {
            ASSERT_TRUE(q.first());
            c.check(q);
        }
    }
}

TEST_P(SeededPayrollTest, DateParametersAsDateTimeOrAsTheirTextAgree) {
    const QString iso = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    const std::pair<QVariant, QVariant> forms[] = {
        {at(kMonth), at(kLastDay)},
        {at(kMonth).toString(iso), at(kLastDay).toString(iso)},
    };
    std::vector<int> counts;
    for (const auto& [from, to] : forms) {
        SCOPED_TRACE(from.typeName());
        QSqlQuery q(db());
        ASSERT_TRUE(q.prepare(commandText(
            {"select count(*) from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA"})));
        q.bindValue(":FEC_INIC", from);
        q.bindValue(":FEC_FINA", to);
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        counts.push_back(q.value(0).toInt());
    }
    EXPECT_GT(counts[0], 0);
    EXPECT_EQ(counts[0], counts[1]);
}

TEST_P(SeededPayrollTest, KnownEmployeeNetAmountFromEitherSource) {
    for (const char* table : {"NM_PRENO", "NM_ACUMU"}) {
        SCOPED_TRACE(table);
        QSqlQuery q(db());
        ASSERT_TRUE(q.prepare(QStringLiteral("select c.tip_conc, p.val_acum from %1 p, nm_conce c "
                                             "where p.cod_empr = c.cod_empr and p.cod_conc = "
                                             "c.cod_conc and p.cod_empr = :e and p.cod_empl = :k "
                                             "and p.nro_cont = :n and p.fec_acum between :a and :b")
                                  .arg(QString::fromLatin1(table))));
        q.bindValue(":e", 1);
        q.bindValue(":k", demo::kKnownEmployee);
        q.bindValue(":n", kContract);
        q.bindValue(":a", at(kMonth));
        q.bindValue(":b", at(kLastDay));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        double earnings = 0;
        double deductions = 0;
        int rows = 0;
        while (q.next()) {
            ++rows;
            (q.value(0).toString() == QLatin1String("I") ? earnings : deductions) +=
                q.value(1).toDouble();
        }
        EXPECT_EQ(rows, 9);
        EXPECT_EQ(earnings, demo::kKnownEarnings);
        EXPECT_EQ(deductions, demo::kKnownDeductions);
        EXPECT_EQ(earnings - deductions, demo::kKnownNet);
    }
}

TEST_P(SeededPayrollTest, PreviousMonthsAndTheEmployeesTwoContracts) {
    struct Case {
        const char* table;
        QDate month;
        bool present;
    };
    const Case cases[] = {
        {"NM_PRENO", kMonth.addMonths(-1), true}, {"NM_PRENO", kMonth.addMonths(-2), false},
        {"NM_ACUMU", kMonth.addMonths(-3), true}, {"NM_ACUMU", kMonth.addMonths(-4), false},
        {"NM_PRENO", kMonth.addMonths(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.month.toString("yyyy-MM").toStdString());
        QSqlQuery q(db());
        ASSERT_TRUE(q.prepare(QStringLiteral("select count(*) from %1 where cod_empl = :k and "
                                             "fec_acum between :a and :b")
                                  .arg(QString::fromLatin1(c.table))));
        q.bindValue(":k", demo::kKnownEmployee);
        q.bindValue(":a", at(c.month));
        q.bindValue(":b", at(c.month.addMonths(1).addDays(-1)));
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toInt() > 0, c.present);
    }
    QSqlQuery q(db());
    ASSERT_TRUE(
        q.prepare("select count(distinct nro_cont) from nm_preno where cod_empr = 1 and "
                  "cod_empl = :k and fec_acum between :a and :b"));
    q.bindValue(":k", demo::kTwoContractEmployee);
    q.bindValue(":a", at(kMonth));
    q.bindValue(":b", at(kLastDay));
    ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
    EXPECT_EQ(q.value(0).toInt(), 2);
}

TEST_P(SeededPayrollTest, UsersHaveSaltedHashesOfTheDemoPassword) {
    ASSERT_GE(sodium_init(), 0);
    QSqlQuery q(db());
    ASSERT_TRUE(
        q.exec("select cod_usua, cla_usua, tip_usua, blo_usua, men_bloq from zx_usuar "
               "order by cod_usua"));
    QSet<QString> hashes;
    int users = 0;
    while (q.next()) {
        ++users;
        const QByteArray hash = q.value(1).toString().toLatin1();
        SCOPED_TRACE(q.value(0).toString().toStdString());
        EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), "demo", 4), 0);
        EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), "demos", 5), 0);
        hashes.insert(q.value(1).toString());
        const bool blocked = q.value(0).toString() == QLatin1String("BLOCKED");
        EXPECT_EQ(q.value(3).toString() == QLatin1String("S"), blocked);
        EXPECT_EQ(q.value(4).isNull(), !blocked);
    }
    EXPECT_EQ(users, 7);
    EXPECT_EQ(hashes.size(), users) << "every hash has its own salt";

    struct Right {
        const char* user;
        int companies;
        const char* access;  // nullptr: no row
    };
    const Right rights[] = {{"ADMIN", 2, "S"},
                            {"CLERK", 2, "S"},
                            {"NORIGHT", 1, "N"},
                            {"NOCOMP", 0, "S"},
                            {"DIRECT", 1, nullptr}};
    for (const Right& r : rights) {
        SCOPED_TRACE(r.user);
        QSqlQuery c(db());
        ASSERT_TRUE(c.prepare("select count(*) from zx_usemp where cod_usua = :u"));
        c.bindValue(":u", r.user);
        ASSERT_TRUE(c.exec() && c.next());
        EXPECT_EQ(c.value(0).toInt(), r.companies);
        ASSERT_TRUE(
            c.prepare("select acc_prog from zx_derec where cod_usua = :u and cod_prog = :p"));
        c.bindValue(":u", r.user);
        c.bindValue(":p", demo::kModule);
        ASSERT_TRUE(c.exec());
        if (r.access) {
            ASSERT_TRUE(c.next());
            EXPECT_EQ(c.value(0).toString(), r.access);
        } else {
            EXPECT_FALSE(c.next());
        }
    }
}

TEST_P(SeededPayrollTest, CatalogueTypesMatchWhatTheEngineStores) {
    // Every table of the catalogue exists with its columns.
    for (const TableDef& t : payrollTables()) {
        SCOPED_TRACE(t.name);
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(QStringLiteral("select * from %1 where 1 = 0").arg(t.name)))
            << q.lastError().text().toStdString();
        EXPECT_EQ(q.record().count(), int(t.columns.size()));
    }
    EXPECT_EQ(findTable(u"nm_acumu")->columns.size(), 60u);
    EXPECT_EQ(columnType(u"NM_PRENO", u"cod_carg")->kind, ColumnKind::Fixed);
    EXPECT_EQ(columnType(u"gn_nivel", u"COD_NIVE")->kind, ColumnKind::SmallInt);
    EXPECT_EQ(columnType(u"nm_preno", u"no_such_column"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, SeededPayrollTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

// Seeding itself: refusal, force, bad options and determinism, on files.
class SeedCommandTest : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

QString digest(const QString& file) {
    QString error;
    const QString name = QStringLiteral("digest-") + QUuid::createUuid().toString();
    if (!openSqlite(file, name, true, &error)) {
        return error;
    }
    QString text;
    {
        QSqlQuery q(QSqlDatabase::database(name));
        q.exec(
            "select count(*), sum(val_acum), sum(cod_empl), min(fec_acum), max(nro_cont) "
            "from nm_acumu");
        if (q.next()) {
            for (int i = 0; i < 5; ++i) {
                text += q.value(i).toString() + QLatin1Char('|');
            }
        }
        q.exec("select group_concat(ape_empl) from bi_emple");
        if (q.next()) {
            text += q.value(0).toString();
        }
    }
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
    return text;
}

TEST_F(SeedCommandTest, SameOptionsGiveTheSameRows) {
    SeedOptions options = demoOptions();
    options.employees = 12;
    ASSERT_TRUE(seedSqliteFile(path("a.db"), options));
    ASSERT_TRUE(seedSqliteFile(path("b.db"), options));
    EXPECT_EQ(digest(path("a.db")), digest(path("b.db")));
    options.employees = 13;
    ASSERT_TRUE(seedSqliteFile(path("c.db"), options));
    EXPECT_NE(digest(path("a.db")), digest(path("c.db")));
}

TEST_F(SeedCommandTest, RefusesANonEmptyFileUnlessForced) {
    SeedOptions options = demoOptions();
    options.employees = 3;
    ASSERT_TRUE(seedSqliteFile(path("p.db"), options));
    const SeedResult again = seedSqliteFile(path("p.db"), options);
    EXPECT_EQ(again.error, SeedError::NotEmpty);
    options.force = true;
    const SeedResult forced = seedSqliteFile(path("p.db"), options);
    EXPECT_TRUE(forced) << forced.message.toStdString();
    EXPECT_EQ(forced.employees, 3);

    QFile other(path("other.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a database");
    other.close();
    options.force = false;
    EXPECT_EQ(seedSqliteFile(path("other.txt"), options).error, SeedError::NotEmpty);
    QFile check(path("other.txt"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "not a database") << "a refused file is left as it was";
}

TEST_F(SeedCommandTest, BadOptionsLeaveNoFileBehind) {
    struct Case {
        const char* name;
        int employees;
        const char* password;
    };
    const Case cases[] = {{"too few employees", 2, "demo"}, {"empty password", 10, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedOptions options = demoOptions();
        options.employees = c.employees;
        options.password = QString::fromLatin1(c.password);
        EXPECT_EQ(seedSqliteFile(path("bad.db"), options).error, SeedError::BadOptions);
        EXPECT_FALSE(QFile::exists(path("bad.db")));
    }
}

TEST_F(SeedCommandTest, ADatabaseWithOtherTablesNeedsForceAndKeepsThem) {
    QString error;
    ASSERT_TRUE(openSqlite(path("mixed.db"), "mixed", false, &error)) << error.toStdString();
    {
        QSqlDatabase db = QSqlDatabase::database("mixed");
        ASSERT_TRUE(QSqlQuery(db).exec("create table ajena (x integer)"));
        SeedOptions options = demoOptions();
        options.employees = 3;
        EXPECT_EQ(seedDemoPayroll(db, options).error, SeedError::NotEmpty);
        options.force = true;
        EXPECT_TRUE(seedDemoPayroll(db, options));
        EXPECT_TRUE(db.tables().contains("ajena"));
        EXPECT_TRUE(seedDemoPayroll(db, options)) << "a second forced run replaces the payroll";
        db.close();
    }
    QSqlDatabase::removeDatabase("mixed");
}

}  // namespace
}  // namespace zx::server

namespace zx::server {
namespace {

// Connection strings as a setting holds them: libpq's keywords, quoted or
// not, or a URI; a malformed one fails before any connection is tried.
TEST(DatabaseOpenTest, PostgresConnectionStringForms) {
    const QString base = qEnvironmentVariable("ZX_TEST_PG");
    if (base.isEmpty()) {
        if (pgRequired()) {
            FAIL() << "ZX_REQUIRE_PG is set but ZX_TEST_PG is empty";
        }
        GTEST_SKIP() << "ZX_TEST_PG not set: no PostgreSQL to test against";
    }
    QString host = QStringLiteral("127.0.0.1");
    QString port;
    QString user;
    for (const QString& part : base.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("host="))) {
            host = part.mid(5);
        } else if (part.startsWith(QLatin1String("port="))) {
            port = part.mid(5);
        } else if (part.startsWith(QLatin1String("user="))) {
            user = part.mid(5);
        }
    }
    struct Case {
        QString text;
        bool opens;
    };
    const Case cases[] = {
        {base, true},
        {QStringLiteral("host='%1' port = %2 user='%3' dbname='postgres'").arg(host, port, user),
         true},
        {QStringLiteral("postgresql://%1@%2:%3/postgres").arg(user, host, port), true},
        {QStringLiteral("host=%1 port=%2 user=%3 dbname=no_such_database").arg(host, port, user),
         false},
        {QStringLiteral("host='%1 port=%2").arg(host, port), false},
        {QStringLiteral("host %1").arg(host), false},
        {QStringLiteral("host=%1 port=abc").arg(host), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString error;
        const bool opened = openPostgres(c.text, QStringLiteral("open-forms"), &error);
        EXPECT_EQ(opened, c.opens) << error.toStdString();
        EXPECT_EQ(error.isEmpty(), c.opens);
        if (opened) {
            QSqlDatabase::database(QStringLiteral("open-forms"), false).close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("open-forms"));
    }
}

TEST(DatabaseOpenTest, MissingSqliteFileIsNotCreatedWhenItMustExist) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.db"));
    QString error;
    EXPECT_FALSE(openSqlite(path, QStringLiteral("absent"), true, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace zx::server
