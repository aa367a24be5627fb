/*
 * Builds the company-wide lookup datasets of the data module, one createProvider() call per list,
 * and keeps the results in its members. A definition is read by position: the dataset's name, a
 * second name, the SQL as a list of lines, the parameters, the fields and a closing text that is
 * either a condition or empty. The statements all filter on the company code, so the lists hold
 * one company's rows at a time. Where fields are listed, they follow the columns of the select in
 * order and name, and a change to one side needs the same change to the other.
 */
#include "payslip/data_module.h"
#include "payslip/dataset_definition.h"

using namespace payslip;
using zx::FieldType;

// The company's code lists: loaded in full at every company change with the
// company code as their one parameter, then searched in memory.
void TDtmNmPlinz::defineCompanyLookups() {
    // Differs from the lists below in its parameter, which is called PSM_COD_EMPR and starts with
    // a stored 0 instead of having no value. Code that sets the company on these datasets by
    // parameter name has to treat this one apart. It reads the company's own record, including the
    // BMP_REPO blob.
    QryGnEmpre = createProvider(
        this,
        {"QryGnEmpre",
         "DtsGnEmpre",
         {"SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, PAI_EMPR ", "FROM GN_EMPRE ",
          "WHERE (COD_EMPR = :PSM_COD_EMPR)"},
         {withStored(unspecified("PSM_COD_EMPR", FieldType::SmallInt), zx::Value::fromInt16(0))},
         {smallInt("COD_EMPR", true), fixedText("INI_EMPR", 10, true),
          fixedText("NOM_EMPR", 80, true), blob("BMP_REPO"), flt("NIT_EMPR", true),
          smallInt("PAI_EMPR")},
         {}});

    // Joins two tables to bring in the level's name and number. The join is an inner one on
    // company and level code: a bi_cargo row of company 1 with cod_nive '05' appears when ac_nivel
    // holds '05' for company 1, and a '05' of company 2 does not help. A row whose cod_nive is
    // null or unmatched is absent from the list, so a search for its cod_carg finds nothing.
    QryBiCargo = createProvider(
        this,
        {"QryBiCargo",
         "DtsPBiCargo",
         {"select a.cod_empr, a.cod_carg, a.nom_carg, a.gra_carg,",
          "          a.esc_carg, a.sue_basi, a.gas_repr, a.pri_tecn, ",
          "          a.pri_anti, a.num_carg, a.num_ocup, a.cod_nive,",
          "          b.nom_nive, b.nro_nive", "from bi_cargo a, ac_nivel b", "where",
          "  a.cod_empr = b.cod_empr", "  and a.cod_nive = b.cod_nive",
          "  and a.cod_empr = :P_COD_EMPR"},
         {unspecified("P_COD_EMPR", FieldType::SmallInt)},
         {smallInt("cod_empr"), fixedText("cod_carg", 6), fixedText("nom_carg", 40),
          fixedText("gra_carg", 4), fixedText("esc_carg", 1), flt("sue_basi"), flt("gas_repr"),
          flt("pri_tecn"), flt("pri_anti"), smallInt("num_carg"), smallInt("num_ocup"),
          fixedText("cod_nive", 2), fixedText("nom_nive", 40), smallInt("nro_nive")},
         "cod_carg > 0"});

    // Takes in all of the company's nm_conce rows, with no filter on tip_conc or res_sald, so code
    // that wants one kind has to test those fields itself.
    QryNmConce = createProvider(
        this, {"QryNmConce",
               "DtsPNmConce",
               {"select cod_empr,cod_conc, nom_conc,res_sald,tip_conc, cod_acum",
                "from    nm_conce ", "where cod_empr = :P_COD_EMPR"},
               {unspecified("P_COD_EMPR", FieldType::SmallInt)},
               {smallInt("cod_empr"), smallInt("cod_conc"), fixedText("nom_conc", 40),
                fixedText("res_sald", 1), fixedText("tip_conc", 1), smallInt("cod_acum")},
               {}});

    // Nine empty lines follow the statement in the resource.
    QryNmParco = createProvider(
        this,
        {"QryNmParco",
         "DtsPNmParco",
         {"select cod_empr,cod_pens,cod_volu,cod_salu,cod_fons,cod_rete,",
          "       cod_vact,cod_vacd,cod_vacr,cod_cesa,cod_intc,cod_inde,",
          "       cod_suel,cod_con1,cod_con2,cod_con3,cod_inte,cod_tran,",
          "       cod_alim,COD_CSCG", "from   nm_parco", "where  cod_empr = :P_COD_EMPR", "", "",
          "", "", "", "", "", "", ""},
         {unspecified("P_COD_EMPR", FieldType::SmallInt)},
         {smallInt("cod_empr"), smallInt("cod_pens"), smallInt("cod_volu"), smallInt("cod_salu"),
          smallInt("cod_fons"), smallInt("cod_rete"), smallInt("cod_vact"), smallInt("cod_vacd"),
          smallInt("cod_vacr"), smallInt("cod_cesa"), smallInt("cod_intc"), smallInt("cod_inde"),
          smallInt("cod_suel"), smallInt("cod_con1"), smallInt("cod_con2"), smallInt("cod_con3"),
          smallInt("cod_inte"), smallInt("cod_tran"), smallInt("cod_alim"), smallInt("COD_CSCG")},
         "cod_empr > 0"});

    // Main entries (cod_sucu 0) of types COR and BAN. The parentheses around the OR are needed,
    // since AND binds tighter: without them the statement would return COR rows of the company at
    // any cod_sucu, plus BAN rows with cod_sucu 0 of all companies.
    QryNmEntid = createProvider(
        this,
        {"QryNmEntid",
         "DtsPNmEntid",
         {"select  cod_empr, cod_enti, nom_enti, tip_enti from nm_entid ",
          "where  cod_empr  =  :P_COD_EMPR",
          "AND        (tip_enti     =  'COR'  OR tip_enti = 'BAN')", "and          cod_sucu  =  0"},
         {unspecified("P_COD_EMPR", FieldType::SmallInt)},
         {smallInt("cod_empr", true), smallInt("cod_enti", true), text("nom_enti", 100),
          fixedText("tip_enti", 3, true)},
         "COD_EMPR >0"});

    // Same table and same cod_sucu 0 rule as QryNmEntid, but for types AFP, EPS and AFC. The two
    // type sets do not overlap, so an entity row is found in one list or the other, never in both.
    QryNmEntid2 =
        createProvider(this, {"QryNmEntid2",
                              "DtsPNmEntid2",
                              {"select cod_empr, cod_enti, nom_enti, tip_enti", "from nm_entid",
                               "where cod_empr = :P_COD_EMPR", "AND cod_sucu = 0",
                               "AND (tip_enti in ('AFP', 'EPS', 'AFC'))", " "},
                              {unspecified("P_COD_EMPR", FieldType::SmallInt)},
                              {smallInt("cod_empr", true), smallInt("cod_enti", true),
                               text("nom_enti", 100), fixedText("tip_enti", 3, true)},
                              "COD_EMPR >0"});

    // The counterpart of QryNmEntid for rows whose cod_sucu is not 0. If bank 7 has rows with
    // cod_sucu 0, 1 and 2, the first is in QryNmEntid and the other two are here, so cod_enti
    // alone does not pick out a row and cod_sucu is selected as well. A null cod_sucu satisfies
    // neither comparison and is in neither list.
    QryNmSucur = createProvider(
        this,
        {"QryNmSucur",
         "DtsPNmSucur",
         {"select  cod_empr, cod_enti, nom_enti, tip_enti, cod_sucu", "from nm_entid ",
          "where  cod_empr  =  :P_COD_EMPR",
          "AND        (tip_enti     =  'COR'  OR tip_enti = 'BAN')", "and          cod_sucu  <> 0"},
         {input("P_COD_EMPR", FieldType::SmallInt)},
         {smallInt("cod_empr", true), smallInt("cod_enti", true), text("nom_enti", 100),
          fixedText("tip_enti", 3, true), smallInt("cod_sucu", true)},
         {}});

    // One empty line follows the statement in the resource.
    QryGnCcost = createProvider(this, {"QryGnCcost",
                                       "DtsPGnCcost",
                                       {"select  cod_empr,cod_ccos,nom_ccos", "from     gn_ccost",
                                        "where  cod_empr = :P_COD_EMPR", ""},
                                       {unspecified("P_COD_EMPR", FieldType::SmallInt)},
                                       {smallInt("cod_empr", true), smallInt("cod_ccos", true),
                                        fixedText("nom_ccos", 90, true)},
                                       {}});

    // A plain code-and-name list. The statement has no order by, so the order of the rows is up to
    // the server and must not be relied on.
    QryNmCentp = createProvider(
        this, {"QryNmCentp",
               "DtsPNmCentp",
               {"select  cod_empr,cod_cenp,nom_cenp ", "from     nm_centp",
                "where  cod_empr = :P_COD_EMPR"},
               {unspecified("P_COD_EMPR", FieldType::SmallInt)},
               {smallInt("cod_empr"), smallInt("cod_cenp"), fixedText("nom_cenp", 40)},
               {}});

    // Shaped like QryNmCentp, but with a closing condition. The company code is selected too,
    // which lets that condition refer to it.
    QryNmTNomi = createProvider(
        this, {"QryNmTNomi",
               "DtsPNmTNomi",
               {"SELECT  cod_empr,cod_tnom,nom_tnom ", "FROM     nm_tnomi",
                "WHERE  cod_empr = :P_COD_EMPR"},
               {unspecified("P_COD_EMPR", FieldType::SmallInt)},
               {smallInt("cod_empr"), smallInt("cod_tnom"), fixedText("nom_tnom", 40)},
               "cod_empr > 0"});

    // The field list is left empty although five columns are selected, so their types and sizes
    // are not stated here. The fixed 'BI' is the same ide_arbo that QryGnNivel asks for; the two
    // must stay equal, or the levels would belong to trees missing from this list.
    QryGnArbol = createProvider(
        this, {"QryGnArbol",
               "DtsPGnArbol",
               {"select  cod_empr,cod_arbo,nom_arbo,can_nive,cap_fija ", "from     gn_arbol",
                "where  cod_empr = :P_COD_EMPR", "and      ide_arbo  = 'BI'"},
               {unspecified("P_COD_EMPR", FieldType::SmallInt)},
               {},
               "cod_empr > 0"});

    // Pairs a gn_nivel row with its gn_anive row to obtain rmt_aniv. All six shared columns take
    // part in the join: without num_nive, code 5 at level 2 would also match code 5 at level 3 and
    // come back twice, once with the wrong rmt_aniv. A row with no partner is dropped. The company
    // code is not among the selected columns, so the rows themselves do not show which company
    // they were loaded for.
    QryGnNivel = createProvider(
        this, {"QryGnNivel",
               "DtsPGnNivel",
               {"select nv.cod_arbo, nv.num_nive, nv.cod_nive, nv.nom_nive, an.rmt_aniv",
                "from gn_nivel nv, gn_anive an", "where (nv.cod_empr = an.cod_empr) and",
                "(nv.cod_arbo = an.cod_arbo) and", "(nv.ide_arbo = an.ide_arbo) and",
                "(nv.num_nive = an.num_nive) and", "(nv.cod_nive = an.cod_nive) and",
                "(nv.IDE_NIVE = an.IDE_NIVE) and", "(nv.cod_empr = :P_COD_EMPR) and",
                "(nv.ide_arbo = 'BI')"},
               {input("P_COD_EMPR", FieldType::SmallInt)},
               {smallInt("cod_arbo"), smallInt("num_nive"), smallInt("cod_nive"),
                fixedText("nom_nive", 90), integer("rmt_aniv")},
               {}});
}
