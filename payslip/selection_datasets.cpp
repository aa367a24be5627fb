/*
 * Creates the data module's selection and report datasets through createProvider and keeps the
 * results in its members. The grid's set is described in full, with statement, parameters,
 * labelled fields and filter, because the form, the row lookups and the report request depend on
 * those names. The other sets are created almost bare. The report source gets its statement when a
 * report is requested, by joining a new select list to the FROM and WHERE of the grid's statement.
 * These methods therefore have to run before the form attaches the grid or asks for a report.
 */
#include "payslip/data_module.h"
#include "payslip/dataset_definition.h"

using namespace payslip;
using zx::FieldType;

// The selection shown in the grid, the report source and the statement
// rebuilt for every balance and count.
void TDtmNmPlinz::defineSelectionDatasets() {
    // The braces give, in order, the set's name, its provider's name, the statement, the
    // parameters, the fields and the filter text. The statement's FROM and WHERE are reused by the
    // report request, which fills FEC_INIC and FEC_FINA under these same names, so renaming either
    // one means changing both places. BETWEEN includes both end dates. Fields made with calculated
    // have no column in nm_preno: QryNmPrenoCalcFields writes names such as DtfNomConc and
    // DtfNmbTerc from the codes in the row. The grid picks its columns by these field names too.
    QryNmPreno = createProvider(
        this, {"QryNmPreno",
               "DtsPNmPreno",
               {"select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA"},
               {input("FEC_INIC", FieldType::DateTime), input("FEC_FINA", FieldType::DateTime)},
               {withLabel(smallInt("cod_empr"), "Código Empresa"),
                withLabel(integer("rmt_nomi"), "Secuencial Nómina"),
                withLabel(flt("cod_empl"), "Identificación"),
                withLabel(text("nro_cont", 12), "Nro. Contrato"),
                withLabel(text("tip_sala", 1), "Tipo Salario"),
                withLabel(smallInt("cod_tnom"), "Clase de Nómina"),
                withLabel(smallInt("cod_cenp"), "Centro de Trabajo"),
                withLabel(smallInt("cod_conc"), "Concepto"),
                withLabel(smallInt("sec_conc"), "Secuencial"),
                withLabel(smallInt("cod_acum"), "Concepto Acumula"),
                withLabel(smallInt("num_cuot"), "Cuotas"),
                withLabel(text("tip_nomi", 1), "Tipo de Nómina"),
                withLabel(smallInt("per_acum"), "Período Acumula"),
                withLabel(smallInt("mes_acum"), "Mes Acumulado"),
                withLabel(flt("num_dias"), "Nro. Días Período"),
                withLabel(dateTime("fec_acum"), "Fecha Acumula"),
                withLabel(dateTime("fec_inic"), "Fecha Inicio"),
                withLabel(dateTime("fec_fina"), "Fecha Final"),
                withLabel(flt("can_acum"), "Cantidad"),
                asMoney(withLabel(flt("val_acum"), "Valor ")),
                asMoney(withLabel(flt("val_tota"), "Valor Total")),
                withLabel(flt("num_diar"), "Nro. Días Reales"),
                withLabel(flt("val_real"), "Valor Real"),
                withLabel(smallInt("cod_arbo"), "Arbol"),
                withLabel(text("ide_arbo", 2), "Identificador de Arbol"),
                withLabel(smallInt("cod_ccos"), "Centro de Costo"),
                withLabel(integer("cod_niv1"), "Nivel 1"),
                withLabel(calculated("DtfNmbNiv1", 90), "Descripción Niv. 1"),
                withLabel(integer("cod_niv2"), "Nivel 2"),
                withLabel(calculated("DtfNmbNiv2", 90), "Descripción Niv. 2"),
                withLabel(integer("cod_niv3"), "Nivel 3"),
                withLabel(calculated("DtfNmbNiv3", 90), "Descripción Niv. 3"),
                withLabel(integer("cod_niv4"), "Nivel 4"),
                withLabel(calculated("DtfNmbNiv4", 90), "Descripción Niv. 4"),
                withLabel(integer("cod_niv5"), "Nivel 5"),
                withLabel(calculated("DtfNmbNiv5", 90), "Descripción Niv. 5"),
                withLabel(integer("cod_niv6"), "Nivel 6"),
                withLabel(calculated("DtfNmbNiv6", 90), "Descripción Niv. 6"),
                withLabel(integer("cod_niv7"), "Nivel 7"),
                withLabel(calculated("DtfNmbNiv7", 90), "Descripción Niv. 7"),
                withLabel(integer("rmt_nive"), "Identificador Nivel"),
                withLabel(text("obs_erva", 255), "Observaciones"),
                withLabel(text("act_usua", 8), "Usuario"),
                withLabel(dateTime("act_hora"), "Fecha"),
                withLabel(text("act_esta", 1), "Operacion"),
                withLabel(fixedText("COD_CARG", 6), "Cargo"),
                withLabel(smallInt("COD_GPRO"), "Grupo Prototipos"),
                withLabel(flt("COD_TERC"), "Tercero"),
                withLabel(fixedText("IND_PRO1", 1), "Contabilizado"),
                withLabel(fixedText("IND_PRO2", 1), "Cta. Por Pagar Nómina"),
                withLabel(fixedText("IND_PRO3", 1), "Presupuesto"),
                withLabel(fixedText("IND_PRO4", 1), "Facturado"),
                withLabel(fixedText("IND_PRO5", 1), "Desp. Nómina y/o Gcxps Cesan."),
                withLabel(fixedText("IND_PRO6", 1), "Magnetico de banco"),
                withLabel(fixedText("IND_PRO7", 1), "Netos"),
                withLabel(fixedText("IND_PRO8", 1), "Sustitución Patronal Proceso"),
                withLabel(fixedText("IND_PRO9", 1), "Gcxps Beneficiarios"),
                withLabel(fixedText("IND_PR10", 1), "Gcxps Embargos"),
                withLabel(dateTime("FEC_RES1"), "Fecha Registro CxP"),
                withLabel(dateTime("FEC_RES2"), "Fecha Reservada2"),
                withLabel(dateTime("FEC_RES3"), "Fecha Reservada3"),
                withLabel(fixedText("STR_RES1", 20), "Str Reservado1"),
                withLabel(fixedText("STR_RES2", 20), "Str Reservado2"),
                withLabel(fixedText("STR_RES3", 20), "Str Reservado3"),
                withLabel(flt("VAL_RES1"), "Val Reservado1"),
                withLabel(flt("VAL_RES2"), "Val Reservado2"),
                withLabel(flt("VAL_RES3"), "Val Reservado3"),
                withLabel(calculated("DtfNmbEmpresa", 10), "Nombre Empresa"),
                withLabel(calculated("DtfNomEmpl", 35), "Nombres"),
                withLabel(calculated("DtfCodInte", 10), "Codigo Interno"),
                withLabel(calculated("DtfApeEmpl", 35), "Apellidos"),
                withLabel(calculated("DtfNomConc", 40), "Nombre Concepto "),
                withLabel(calculated("DtfCenPago", 40), "Descripción Centro de Trabajo"),
                withLabel(calculated("DtfCenCosto", 40), "Descripción Centro de Costo"),
                withLabel(calculated("DtfClaNomi", 40), "Descripción Clase Nómina"),
                withLabel(calculated("DtfNmbCarg", 40), "Nombre Cargo"),
                withLabel(calculated("DtfNmbGpro", 40), "Nombre Grupo Protoitpos"),
                withLabel(calculated("DtfNmbTerc", 40), "Nombre Tercero"),
                withLabel(calculated("DtfCodNive", 2), "Código de Nivel de Cargo"),
                withLabel(calculated("DtfNmbNive", 40), "Nombre de Nivel de Cargo")},
               "cod_empl > 0"});

    // Statement, parameters and fields are empty because BitBtnReporte replaces the statement for
    // each request and then sets the two period parameters that arrive with the copied WHERE. The
    // filter text repeats the grid's, so both sets name the same condition: a row with cod_empl 0
    // fails it and one with 1 meets it. Change the two together, or the grid and the report stop
    // describing the same rows.
    QryReportes = createProvider(this, {"QryReportes", "DtsPReportes", {}, {}, {}, "cod_empl > 0"});
    // This set carries no filter text, so its rows are limited by nothing but the statement it is
    // given.
    QryNmPrenoSaldo = createProvider(this, {"QryNmPrenoSaldo", "DtsPNmPrenoSaldo", {}, {}, {}, {}});
}

// Nothing opens or reads these; they keep the provider and the stored filter
// their resource gives them.
void TDtmNmPlinz::defineUnusedDatasets() {
    // The filter text is the one QryReportes has, on the employee code.
    QryReporteSustituto = createProvider(
        this, {"QryReporteSustituto", "DtsPReporteSustituto", {}, {}, {}, "cod_empl > 0"});
    // Neither statement nor filter is given here, so SQL would have to be assigned before this set
    // could be opened.
    QryNmConfec = createProvider(this, {"QryNmConfec", "DtsPNmConfec", {}, {}, {}, {}});
    QryReportesCont =
        createProvider(this, {"QryReportesCont", "DtsPReportesCont", {}, {}, {}, "cod_empl > 0"});
    QryNmEncar = createProvider(this, {"QryNmEncar", "DtsPNmEncar", {}, {}, {}, {}});
    QryHsuel = createProvider(this, {"QryHsuel", "DtsPHsuel", {}, {}, {}, {}});
    // This filter tests the company code, cod_empr, where the other filters in these two methods
    // test the employee code, cod_empl.
    QryNmDiasn = createProvider(this, {"QryNmDiasn", "DtsPNmDiasn", {}, {}, {}, "cod_empr > 0"});
    QryNmContr = createProvider(this, {"QryNmContr", "DtsPNmContr", {}, {}, {}, "cod_empl > 0"});
}
