// Every statement the module sends, run unchanged with its parameters bound,
// on a seeded SQLite file and on PostgreSQL when there is one.

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "server/payroll_schema.h"
#include "tests/server/seeded_payroll.h"

namespace zx::server {
namespace {

using namespace zx::server::seeded;

class ModuleStatementsTest : public SeededPayrollTest {};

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

TEST_P(ModuleStatementsTest, RunsEveryModuleStatementWithBoundParameters) {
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

TEST_P(ModuleStatementsTest, DateParametersAsDateTimeOrAsTheirTextAgree) {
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

INSTANTIATE_TEST_SUITE_P(Engines, ModuleStatementsTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zx::server
