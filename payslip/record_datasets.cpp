/*
 * Builds the lookup datasets that the module opens again and again with new key values. Each is
 * described by statement, parameters, fields and filter, and handed to createProvider, which
 * returns it closed and owned by the module. Nothing is fetched here; parameters need their values
 * before a dataset is opened. Call the method once, since a second call would create another set
 * and overwrite the member pointers.
 */
#include "payslip/data_module.h"
#include "payslip/dataset_definition.h"

using namespace payslip;
using zx::FieldType;

// Datasets reopened with parameters for one selection row or one slip.
void TDtmNmPlinz::definePerRecordDatasets() {
    // First of two steps from a job to the name of its level: the cod_nive found here is the key
    // that QryNomNive takes as PSTCOD_NIVE. The final empty braces are the filter, which
    // createProvider then leaves unset.
    QryCodNive = createProvider(
        this, {"QryCodNive",
               "DtsPCodNive",
               {"select cod_nive", "  from bi_cargo", " where cod_empr = :PSMCOD_EMPR AND",
                "       cod_carg = :PSTCOD_CARG"},
               {input("PSMCOD_EMPR", FieldType::SmallInt), input("PSTCOD_CARG", FieldType::String)},
               {fixedText("COD_NIVE", 2)},
               {}});

    // The level code is matched within the company, so both parameters have to be set together.
    QryNomNive = createProvider(
        this, {"QryNomNive",
               "DtsPNomNive",
               {"select nom_nive", "  from ac_nivel", " where cod_empr = :PSMCOD_EMPR AND",
                "       cod_nive = :PSTCOD_NIVE"},
               {input("PSMCOD_EMPR", FieldType::SmallInt), input("PSTCOD_NIVE", FieldType::String)},
               {fixedText("NOM_NIVE", 40)},
               {}});

    // The code is a Float parameter, unlike the string keys of the job and level lookups, so it
    // has to be supplied as a number.
    QryTercero = createProvider(
        this, {"QryTercero",
               "DtsPTercero",
               {"select nom_terc", "  from gn_terce", " where cod_empr = :PSMCOD_EMPR AND",
                "       cod_terc = :PFLCOD_TERC"},
               {input("PSMCOD_EMPR", FieldType::SmallInt), input("PFLCOD_TERC", FieldType::Float)},
               {fixedText("NOM_TERC", 40)},
               {}});

    // Reads the same row of bi_cargo as QryCodNive but returns the name, so the two take identical
    // keys.
    QryCargo = createProvider(
        this, {"QryCargo",
               "DtsPCargo",
               {"select nom_carg", "  from bi_cargo", " where cod_empr = :PSMCOD_EMPR AND",
                "       cod_carg = :PSTCOD_CARG  "},
               {input("PSMCOD_EMPR", FieldType::SmallInt), input("PSTCOD_CARG", FieldType::String)},
               {fixedText("NOM_CARG", 40)},
               {}});

    QryProto = createProvider(
        this,
        {"QryProto",
         "DtsPProto",
         {"select nom_gpro", "  from nm_gprot", " where cod_empr = :PSMCOD_EMPR AND",
          "       cod_gpro = :PSMCOD_GPRO"},
         {input("PSMCOD_EMPR", FieldType::SmallInt), input("PSMCOD_GPRO", FieldType::SmallInt)},
         {fixedText("NOM_GPRO", 40)},
         {}});

    // The stored zeros give both parameters a typed value from the start. Zero is only the initial
    // state and has to be replaced by the real company and employee before opening.
    QryBiEmple = createProvider(
        this, {"QryBiEmple",
               "DtsPBiEmple",
               {"SELECT nom_empl,ape_empl,cod_inte FROM BI_EMPLE ", " WHERE COD_EMPR =:COD_EMPR",
                "      AND COD_EMPL =:COD_EMPL"},
               {withStored(input("COD_EMPR", FieldType::SmallInt), zx::Value::fromInt16(0)),
                withStored(input("COD_EMPL", FieldType::Float), zx::Value(0.0))},
               {text("nom_empl", 40), text("ape_empl", 40), fixedText("cod_inte", 10)},
               {}});

    // Finds the RMT_ANTE of one tree node, identified by tree, level and node number within the
    // 'BI' trees. The field list is empty, so the columns come from the result. P_RMT_NIVE is
    // compared with RMT_ANIV and is the only Integer among SmallInt keys.
    QryGnAnive = createProvider(
        this,
        {"QryGnAnive",
         "DtsPGnAnive",
         {"SELECT RMT_ANTE", "FROM GN_ANIVE", "WHERE (COD_EMPR = :P_COD_EMPR) AND",
          "(COD_ARBO = :P_COD_ARBO) AND", "(IDE_ARBO = 'BI') AND", "(RMT_ANIV = :P_RMT_NIVE) AND",
          "(COD_NIVE = :P_COD_NIVE) AND", "(NUM_NIVE = :P_NUM_NIVE)"},
         {input("P_COD_EMPR", FieldType::SmallInt), input("P_COD_ARBO", FieldType::SmallInt),
          input("P_RMT_NIVE", FieldType::Integer), input("P_COD_NIVE", FieldType::SmallInt),
          input("P_NUM_NIVE", FieldType::SmallInt)},
         {},
         {}});

    // The parentheses around the two account types are needed because AND binds tighter than OR.
    // Without them the statement would also return the 'COR' rows of every other employee in the
    // company.
    QryNmCuent = createProvider(
        this, {"QryNmCuent",
               "DtsPNmCuent",
               {"select cod_empr, cod_empl, nro_cont,cod_enti,nro_cuen, tip_enti, cod_sucu  ",
                "from nm_cuent  ", "where  cod_empr = :COD_EMPR ",
                " AND (tip_enti = 'COR' OR tip_enti = 'BAN')", " AND COD_EMPL = :COD_EMPL",
                " AND NRO_CONT = :NRO_CONT"},
               {withStored(input("COD_EMPR", FieldType::SmallInt), zx::Value::fromInt16(0)),
                withStored(input("COD_EMPL", FieldType::Float), zx::Value(0.0)),
                withStored(input("NRO_CONT", FieldType::String), zx::Value(QString()))},
               {smallInt("cod_empr", true), flt("cod_empl", true), fixedText("nro_cont", 12, true),
                smallInt("cod_enti", true), fixedText("nro_cuen", 30),
                fixedText("tip_enti", 3, true), smallInt("cod_sucu", true)},
               {}});

    // Reads the same table as QryNmCuent for three other entity types, so one contract can return
    // several rows and the reader has to look at tip_enti. P_COD_EMPR has no declared direction
    // and no stored value. The filter text is kept on the dataset but does not narrow the rows.
    QryNmCuent2 = createProvider(
        this, {"QryNmCuent2",
               "DtsPNmCuent2",
               {"select cod_empr, cod_empl, nro_cont,cod_enti, tip_enti ,",
                "fec_inic, ant_enti, ant_sucu", "from nm_cuent", "WHERE  cod_empr =:P_COD_EMPR",
                "AND COD_EMPL = :COD_EMPL", "AND NRO_CONT = :NRO_CONT",
                "AND (tip_enti in ('EPS', 'AFP', 'AFC'))", " "},
               {unspecified("P_COD_EMPR", FieldType::SmallInt),
                withStored(input("COD_EMPL", FieldType::Float), zx::Value(0.0)),
                withStored(input("NRO_CONT", FieldType::String), zx::Value(QString()))},
               {smallInt("cod_empr", true), flt("cod_empl", true), fixedText("nro_cont", 12, true),
                smallInt("cod_enti", true), fixedText("tip_enti", 3, true),
                dateTime("fec_inic", true), fixedText("ant_enti", 5), fixedText("ant_sucu", 10)},
               "COD_EMPR>0"});

    // Returns the job history up to pFecFina with the highest rmt_hvin first, so the first row is
    // the latest entry by that number. The order matters: without it the first row would be
    // arbitrary.
    QryBiHvint = createProvider(
        this, {"QryBiHvint",
               "DtsPBiHvint",
               {"select cod_carg from bi_hvint ", "where cod_empr = :pCodEmpr",
                " and cod_empl = :pCodEmpl and nro_cont = :pNroCont", " and act_hora <= :pFecFina ",
                "order by rmt_hvin desc"},
               {input("pCodEmpr", FieldType::SmallInt), input("pCodEmpl", FieldType::Float),
                input("pNroCont", FieldType::String), input("pFecFina", FieldType::Date)},
               {fixedText("cod_carg", 6)},
               {}});

    // Takes job, cost centre and basic salary from the contract itself and has no date condition,
    // unlike QryBiHvint and QryNmHsuel, which look into the history up to a date.
    QryNmContrSalar = createProvider(
        this, {"QryNmContrSalar",
               "DtsPNmContrSalar",
               {"SELECT COD_CARG,COD_CCOS,SUE_BASI FROM NM_CONTR  ", " WHERE COD_EMPR =:COD_EMPR",
                "   AND COD_EMPL =:COD_EMPL", "   AND NRO_CONT =:NRO_CONT"},
               {withStored(input("COD_EMPR", FieldType::SmallInt), zx::Value::fromInt16(0)),
                withStored(input("COD_EMPL", FieldType::Float), zx::Value(0.0)),
                withStored(input("NRO_CONT", FieldType::String), zx::Value(QString()))},
               {fixedText("COD_CARG", 6), smallInt("COD_CCOS"), flt("SUE_BASI")},
               {}});

    // Salary history up to fec_nove, highest rmt_hsue first, so the first row holds the salary to
    // use for that date. The parameters are spelled in capitals although the statement has them in
    // lower case; createProvider installs these spellings in place of those from the statement.
    QryNmHsuel = createProvider(
        this, {"QryNmHsuel",
               "DtsPNmHsuel",
               {"select sue_basi from nm_hsuel ", "where cod_empr =:cod_empr ",
                "  and cod_empl =:cod_empl ", "  and nro_cont =:nro_cont ",
                "  and fec_nove <= :fec_nove ", "  order by rmt_hsue desc "},
               {withStored(input("COD_EMPR", FieldType::SmallInt), zx::Value::fromInt16(0)),
                withStored(input("COD_EMPL", FieldType::Float), zx::Value(0.0)),
                withStored(input("NRO_CONT", FieldType::String), zx::Value(QString())),
                withStored(input("FEC_NOVE", FieldType::DateTime), zx::Value(zx::DateTime(0)))},
               {flt("sue_basi")},
               {}});

    // The join uses company and concept together, because a concept code alone could match another
    // company's concept. Only concepts with res_sald 'S' pass. Both date limits are inclusive, so
    // a payment dated exactly FEC_PAGOI or FEC_PAGOF is returned, and a period may yield many rows
    // or none. The zero dates are initial values to be replaced before opening.
    QryNmNoved = createProvider(
        this,
        {"QryNmNoved",
         "DtsPNmNoved",
         {"select  a.cod_empr,a.cod_conc,a.cod_empl,a.sec_conc,a.sal_nove,a.nro_cont,a.fec_pago ",
          "from     nm_noved a,nm_conce b ", "where  a.cod_empr = b.cod_empr ",
          "  and  a.cod_conc = b.cod_conc", "  and  b.res_sald = 'S' ",
          "  and  a.cod_empr = :P_COD_EMPR ", "  and  a.cod_empl = :P_COD_EMPL ",
          "  and  a.nro_cont  = :P_NRO_CONT ", "  and  a.fec_pago >=:FEC_PAGOI ",
          "  and  a.fec_pago <=:FEC_PAGOF "},
         {input("P_COD_EMPR", FieldType::SmallInt), input("P_COD_EMPL", FieldType::Float),
          input("P_NRO_CONT", FieldType::String),
          withStored(input("FEC_PAGOI", FieldType::DateTime), zx::Value(zx::DateTime(0))),
          withStored(input("FEC_PAGOF", FieldType::DateTime), zx::Value(zx::DateTime(0)))},
         {smallInt("cod_empr"), smallInt("cod_conc"), flt("cod_empl"), smallInt("sec_conc"),
          flt("sal_nove"), fixedText("nro_cont", 12), dateTime("fec_pago")},
         {}});
}
