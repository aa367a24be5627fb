// Every statement the module sends runs unchanged on both engines and binds
// to the fields the module declares for it.
#include <gtest/gtest.h>

#include <QDate>

#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "platform/runtime/exceptions.h"
#include "tests/support/remote_session.h"

namespace zx {
namespace {

using test::Backend;

constexpr double kKnownEmployee = 1020304050.0;
constexpr const char* kKnownContract = "CT-2019-0001";

FieldDef f(const char* name, FieldType type, int size = 0) {
    FieldDef def;
    def.name = QString::fromLatin1(name);
    def.type = type;
    def.size = size;
    return def;
}

constexpr auto S = FieldType::SmallInt;
constexpr auto I = FieldType::Integer;
constexpr auto F = FieldType::Float;
constexpr auto T = FieldType::String;
constexpr auto X = FieldType::FixedChar;
constexpr auto D = FieldType::DateTime;
constexpr auto B = FieldType::Blob;

struct StatementCase {
    const char* provider;
    QStringList lines;
    QList<FieldDef> fields;  // none: taken from the result
    QList<Value> values;     // by position; "month" dates are filled in below
    int minimumRows = 1;
};

DateTime monthStart() {
    return DateTime::fromQDate(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
}
DateTime monthEnd() {
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    return DateTime::fromQDate(first.addMonths(1).addDays(-1));
}

QList<StatementCase> companyLookups() {
    const QList<Value> company{Value::fromInt16(1)};
    return {
        {"DtsGnEmpre",
         {"SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, PAI_EMPR ", "FROM GN_EMPRE ",
          "WHERE (COD_EMPR = :PSM_COD_EMPR)"},
         {f("COD_EMPR", S), f("INI_EMPR", X, 10), f("NOM_EMPR", X, 80), f("BMP_REPO", B),
          f("NIT_EMPR", F), f("PAI_EMPR", S)},
         company},
        {"DtsPBiCargo",
         {"select a.cod_empr, a.cod_carg, a.nom_carg, a.gra_carg,",
          "          a.esc_carg, a.sue_basi, a.gas_repr, a.pri_tecn, ",
          "          a.pri_anti, a.num_carg, a.num_ocup, a.cod_nive,",
          "          b.nom_nive, b.nro_nive", "from bi_cargo a, ac_nivel b", "where",
          "  a.cod_empr = b.cod_empr", "  and a.cod_nive = b.cod_nive",
          "  and a.cod_empr = :P_COD_EMPR"},
         {f("cod_empr", S), f("cod_carg", X, 6), f("nom_carg", X, 40), f("gra_carg", X, 4),
          f("esc_carg", X, 1), f("sue_basi", F), f("gas_repr", F), f("pri_tecn", F),
          f("pri_anti", F), f("num_carg", S), f("num_ocup", S), f("cod_nive", X, 2),
          f("nom_nive", X, 40), f("nro_nive", S)},
         company},
        {"DtsPNmConce",
         {"select cod_empr,cod_conc, nom_conc,res_sald,tip_conc, cod_acum", "from    nm_conce ",
          "where cod_empr = :P_COD_EMPR"},
         {f("cod_empr", S), f("cod_conc", S), f("nom_conc", X, 40), f("res_sald", X, 1),
          f("tip_conc", X, 1), f("cod_acum", S)},
         company},
        {"DtsPNmParco",
         {"select cod_empr,cod_pens,cod_volu,cod_salu,cod_fons,cod_rete,",
          "       cod_vact,cod_vacd,cod_vacr,cod_cesa,cod_intc,cod_inde,",
          "       cod_suel,cod_con1,cod_con2,cod_con3,cod_inte,cod_tran,",
          "       cod_alim,COD_CSCG", "from   nm_parco", "where  cod_empr = :P_COD_EMPR", "", "",
          "", "", "", "", "", "", ""},
         {f("cod_empr", S), f("cod_pens", S), f("cod_volu", S), f("cod_salu", S), f("cod_fons", S),
          f("cod_rete", S), f("cod_vact", S), f("cod_vacd", S), f("cod_vacr", S), f("cod_cesa", S),
          f("cod_intc", S), f("cod_inde", S), f("cod_suel", S), f("cod_con1", S), f("cod_con2", S),
          f("cod_con3", S), f("cod_inte", S), f("cod_tran", S), f("cod_alim", S), f("COD_CSCG", S)},
         company},
        {"DtsPNmEntid",
         {"select  cod_empr, cod_enti, nom_enti, tip_enti from nm_entid ",
          "where  cod_empr  =  :P_COD_EMPR",
          "AND        (tip_enti     =  'COR'  OR tip_enti = 'BAN')", "and          cod_sucu  =  0"},
         {f("cod_empr", S), f("cod_enti", S), f("nom_enti", T, 100), f("tip_enti", X, 3)},
         company},
        {"DtsPNmEntid2",
         {"select cod_empr, cod_enti, nom_enti, tip_enti", "from nm_entid",
          "where cod_empr = :P_COD_EMPR", "AND cod_sucu = 0",
          "AND (tip_enti in ('AFP', 'EPS', 'AFC'))", " "},
         {f("cod_empr", S), f("cod_enti", S), f("nom_enti", T, 100), f("tip_enti", X, 3)},
         company},
        {"DtsPNmSucur",
         {"select  cod_empr, cod_enti, nom_enti, tip_enti, cod_sucu", "from nm_entid ",
          "where  cod_empr  =  :P_COD_EMPR",
          "AND        (tip_enti     =  'COR'  OR tip_enti = 'BAN')", "and          cod_sucu  <> 0"},
         {f("cod_empr", S), f("cod_enti", S), f("nom_enti", T, 100), f("tip_enti", X, 3),
          f("cod_sucu", S)},
         company},
        {"DtsPGnCcost",
         {"select  cod_empr,cod_ccos,nom_ccos", "from     gn_ccost",
          "where  cod_empr = :P_COD_EMPR", ""},
         {f("cod_empr", S), f("cod_ccos", S), f("nom_ccos", X, 90)},
         company},
        {"DtsPNmCentp",
         {"select  cod_empr,cod_cenp,nom_cenp ", "from     nm_centp",
          "where  cod_empr = :P_COD_EMPR"},
         {f("cod_empr", S), f("cod_cenp", S), f("nom_cenp", X, 40)},
         company},
        {"DtsPNmTNomi",
         {"SELECT  cod_empr,cod_tnom,nom_tnom ", "FROM     nm_tnomi",
          "WHERE  cod_empr = :P_COD_EMPR"},
         {f("cod_empr", S), f("cod_tnom", S), f("nom_tnom", X, 40)},
         company},
        {"DtsPGnArbol",
         {"select  cod_empr,cod_arbo,nom_arbo,can_nive,cap_fija ", "from     gn_arbol",
          "where  cod_empr = :P_COD_EMPR", "and      ide_arbo  = 'BI'"},
         {},
         company},
        {"DtsPGnNivel",
         {"select nv.cod_arbo, nv.num_nive, nv.cod_nive, nv.nom_nive, an.rmt_aniv",
          "from gn_nivel nv, gn_anive an", "where (nv.cod_empr = an.cod_empr) and",
          "(nv.cod_arbo = an.cod_arbo) and", "(nv.ide_arbo = an.ide_arbo) and",
          "(nv.num_nive = an.num_nive) and", "(nv.cod_nive = an.cod_nive) and",
          "(nv.IDE_NIVE = an.IDE_NIVE) and", "(nv.cod_empr = :P_COD_EMPR) and",
          "(nv.ide_arbo = 'BI')"},
         {f("cod_arbo", S), f("num_nive", S), f("cod_nive", S), f("nom_nive", X, 90),
          f("rmt_aniv", I)},
         company},
    };
}

QList<StatementCase> perRecordAndRunTime() {
    const Value company = Value::fromInt16(1);
    const Value employee(kKnownEmployee);
    const Value contract(QString::fromLatin1(kKnownContract));
    const Value from(monthStart()), to(monthEnd());
    const QString condition = "FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA";
    return {
        {"DtsPCodNive",
         {"select cod_nive", "  from bi_cargo", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_carg = :PSTCOD_CARG"},
         {f("COD_NIVE", X, 2)},
         {company, Value("PRO001")}},
        {"DtsPNomNive",
         {"select nom_nive", "  from ac_nivel", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_nive = :PSTCOD_NIVE"},
         {f("NOM_NIVE", X, 40)},
         {company, Value("01")},
         0},
        {"DtsPTercero",
         {"select nom_terc", "  from gn_terce", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_terc = :PFLCOD_TERC"},
         {f("NOM_TERC", X, 40)},
         {company, Value(0.0)},
         0},
        {"DtsPCargo",
         {"select nom_carg", "  from bi_cargo", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_carg = :PSTCOD_CARG  "},
         {f("NOM_CARG", X, 40)},
         {company, Value("PRO001")}},
        {"DtsPProto",
         {"select nom_gpro", "  from nm_gprot", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_gpro = :PSMCOD_GPRO"},
         {f("NOM_GPRO", X, 40)},
         {company, Value::fromInt16(1)},
         0},
        {"DtsPBiEmple",
         {"SELECT nom_empl,ape_empl,cod_inte FROM BI_EMPLE ", " WHERE COD_EMPR =:COD_EMPR",
          "      AND COD_EMPL =:COD_EMPL"},
         {f("nom_empl", T, 40), f("ape_empl", T, 40), f("cod_inte", X, 10)},
         {company, employee}},
        {"DtsPGnAnive",
         {"SELECT RMT_ANTE", "FROM GN_ANIVE", "WHERE (COD_EMPR = :P_COD_EMPR) AND",
          "(COD_ARBO = :P_COD_ARBO) AND", "(IDE_ARBO = 'BI') AND", "(RMT_ANIV = :P_RMT_NIVE) AND",
          "(COD_NIVE = :P_COD_NIVE) AND", "(NUM_NIVE = :P_NUM_NIVE)"},
         {},
         {company, Value::fromInt16(1), Value(1103), Value::fromInt16(101), Value::fromInt16(3)},
         0},
        {"DtsPNmCuent",
         {"select cod_empr, cod_empl, nro_cont,cod_enti,nro_cuen, tip_enti, cod_sucu  ",
          "from nm_cuent  ", "where  cod_empr = :COD_EMPR ",
          " AND (tip_enti = 'COR' OR tip_enti = 'BAN')", " AND COD_EMPL = :COD_EMPL",
          " AND NRO_CONT = :NRO_CONT"},
         {f("cod_empr", S), f("cod_empl", F), f("nro_cont", X, 12), f("cod_enti", S),
          f("nro_cuen", X, 30), f("tip_enti", X, 3), f("cod_sucu", S)},
         {company, employee, contract}},
        {"DtsPNmCuent2",
         {"select cod_empr, cod_empl, nro_cont,cod_enti, tip_enti ,",
          "fec_inic, ant_enti, ant_sucu", "from nm_cuent", "WHERE  cod_empr =:P_COD_EMPR",
          "AND COD_EMPL = :COD_EMPL", "AND NRO_CONT = :NRO_CONT",
          "AND (tip_enti in ('EPS', 'AFP', 'AFC'))", " "},
         {f("cod_empr", S), f("cod_empl", F), f("nro_cont", X, 12), f("cod_enti", S),
          f("tip_enti", X, 3), f("fec_inic", D), f("ant_enti", X, 5), f("ant_sucu", X, 10)},
         {company, employee, contract}},
        {"DtsPBiHvint",
         {"select cod_carg from bi_hvint ", "where cod_empr = :pCodEmpr",
          " and cod_empl = :pCodEmpl and nro_cont = :pNroCont", " and act_hora <= :pFecFina ",
          "order by rmt_hvin desc"},
         {f("cod_carg", X, 6)},
         {company, employee, contract, to}},
        {"DtsPNmContrSalar",
         {"SELECT COD_CARG,COD_CCOS,SUE_BASI FROM NM_CONTR  ", " WHERE COD_EMPR =:COD_EMPR",
          "   AND COD_EMPL =:COD_EMPL", "   AND NRO_CONT =:NRO_CONT"},
         {f("COD_CARG", X, 6), f("COD_CCOS", S), f("SUE_BASI", F)},
         {company, employee, contract}},
        {"DtsPNmHsuel",
         {"select sue_basi from nm_hsuel ", "where cod_empr =:cod_empr ",
          "  and cod_empl =:cod_empl ", "  and nro_cont =:nro_cont ",
          "  and fec_nove <= :fec_nove ", "  order by rmt_hsue desc "},
         {f("sue_basi", F)},
         {company, employee, contract, to}},
        {"DtsPNmNoved",
         {"select  a.cod_empr,a.cod_conc,a.cod_empl,a.sec_conc,a.sal_nove,a.nro_cont,a.fec_pago ",
          "from     nm_noved a,nm_conce b ", "where  a.cod_empr = b.cod_empr ",
          "  and  a.cod_conc = b.cod_conc", "  and  b.res_sald = 'S' ",
          "  and  a.cod_empr = :P_COD_EMPR ", "  and  a.cod_empl = :P_COD_EMPL ",
          "  and  a.nro_cont  = :P_NRO_CONT ", "  and  a.fec_pago >=:FEC_PAGOI ",
          "  and  a.fec_pago <=:FEC_PAGOF "},
         {f("cod_empr", S), f("cod_conc", S), f("cod_empl", F), f("sec_conc", S), f("sal_nove", F),
          f("nro_cont", X, 12), f("fec_pago", D)},
         {company, employee, contract, from, to}},
        {"DtsPNmPreno",
         {"SELECT * FROM NM_ACUMU WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND 1=0 "},
         {},
         {from, to},
         0},
        {"DtsPReportes",
         {"select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, cod_conc as sec_conc, "
          "sum(val_tota) AS VAL_TOTA, fec_acum,  sum(val_acum) AS val_acum,  sum(can_acum) AS "
          "can_acum ",
          "from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA",
          "group by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, fec_acum ",
          "order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc "},
         {},
         {from, to}},
        {"DtsPReportes",
         {"select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, fec_acum,  "
          "sum(val_acum) AS val_acum,  sum(can_acum) AS can_acum ",
          "FROM NM_ACUMU WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND COD_EMPL = 1020304050 ",
          "group by  cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, "
          "fec_acum ",
          "order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc"},
         {},
         {from, to}},
        {"DtsPNmPrenoSaldo",
         {"SELECT COUNT(P.VAL_ACUM) AS CAN_REGI   FROM NM_PRENO P WHERE P.COD_EMPR =:COD_EMPR    "
          "AND P.COD_EMPL =:COD_EMPL    AND P.NRO_CONT =:NRO_CONT    AND P.COD_CONC =:COD_CONC    "
          "AND " +
          condition},
         {},
         {Value(1), employee, contract, Value(51), from, to}},
        {"DtsPNmPrenoSaldo",
         {"SELECT SUM(P.VAL_ACUM) AS VAL_ACUM, COUNT(P.VAL_ACUM) AS CAN_REGI   FROM NM_ACUMU P "
          "WHERE "
          "P.COD_EMPR =:COD_EMPR    AND P.COD_EMPL =:COD_EMPL    AND P.NRO_CONT =:NRO_CONT    AND "
          "P.COD_CONC =:COD_CONC  AND P.FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA AND P.COD_EMPL = "
          "1020304050"},
         {},
         {Value(1), employee, contract, Value(60), from, to}},
    };
}

class ProviderStatementsTest : public ::testing::TestWithParam<Backend> {
  protected:
    void run(const QList<StatementCase>& cases) {
        ZX_SHARED_SERVER(server, GetParam());
        SDCOMConnection connection;
        test::openClerkSession(connection, server->address());
        for (const StatementCase& c : cases) {
            SCOPED_TRACE(c.provider + std::string(": ") + c.lines.value(0).toStdString());
            SClientDataSet dataset;
            dataset.setObjectName(QStringLiteral("Qry"));
            dataset.setProviderName(QString::fromLatin1(c.provider));
            dataset.setRemoteServer(&connection);
            for (const FieldDef& def : c.fields)
                dataset.addField(def);
            dataset.setSql(c.lines);
            ASSERT_EQ(dataset.params().count(), c.values.size());
            for (int i = 0; i < c.values.size(); ++i)
                dataset.params()[i].setValue(c.values[i]);
            try {
                dataset.open();
            } catch (const Error& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            EXPECT_GE(dataset.recordCount(), c.minimumRows);
            if (!c.fields.isEmpty())
                EXPECT_EQ(dataset.fieldCount(), c.fields.size());
            if (dataset.recordCount() > 0 && !c.fields.isEmpty()) {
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
    SClientDataSet company;
    company.setObjectName("QryGnEmpre");
    company.setProviderName("DtsGnEmpre");
    company.setRemoteServer(&connection);
    const StatementCase gnEmpre = companyLookups()[0];
    for (const FieldDef& def : gnEmpre.fields)
        company.addField(def);
    company.setSql(gnEmpre.lines);
    company.paramByName("psm_cod_empr").setAsSmallInt(2);
    company.open();
    ASSERT_EQ(company.recordCount(), 1);
    EXPECT_EQ(company.fieldByName("cod_empr").value().type(), ValueType::Int16);
    EXPECT_EQ(company.fieldByName("NOM_EMPR").asString().trimmed(),
              "COMERCIALIZADORA DEL CARIBE, LTDA.");
    EXPECT_EQ(company.fieldByName("NIT_EMPR").asFloat(), 900456789.0);
    EXPECT_TRUE(company.fieldByName("BMP_REPO").asBytes().startsWith("BM"));

    SClientDataSet novelties;
    novelties.setObjectName("QryNmNoved");
    novelties.setProviderName("DtsPNmNoved");
    novelties.setRemoteServer(&connection);
    const StatementCase noved = perRecordAndRunTime()[12];
    for (const FieldDef& def : noved.fields)
        novelties.addField(def);
    novelties.setSql(noved.lines);
    for (int i = 0; i < noved.values.size(); ++i)
        novelties.params()[i].setValue(noved.values[i]);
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
    SClientDataSet saldo;
    saldo.setObjectName("QryNmPrenoSaldo");
    saldo.setProviderName("DtsPNmPrenoSaldo");
    saldo.setRemoteServer(&connection);
    const QList<StatementCase> cases = perRecordAndRunTime();
    for (const StatementCase& c : {cases[17], cases[16]}) {
        saldo.close();
        saldo.setCommandText(QString());
        saldo.setCommandText(c.lines.join(QString()));
        for (int i = 0; i < c.values.size(); ++i)
            saldo.params()[i].setValue(c.values[i]);
        saldo.open();
        ASSERT_EQ(saldo.recordCount(), 1);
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
    auto rows = [&] {
        SClientDataSet q;
        q.setProviderName("DtsPNmPreno");
        q.setRemoteServer(&connection);
        q.setCommandText(count);
        q.open();
        return q.field(0).asInteger();
    };
    const int before = rows();
    ASSERT_GT(before, 0);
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
        try {
            q.open();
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
                             return test::backendName(info.param).toStdString();
                         });

}  // namespace
}  // namespace zx
