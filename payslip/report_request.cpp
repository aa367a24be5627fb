// The report request: the grouped report statement built from the user's
// selection, opened for the period and worked into slips.
#include <QCheckBox>

#include "payslip/data_module.h"
#include "payslip/selection_form.h"
#include "platform/runtime/application.h"
#include "platform/runtime/suite_text.h"

namespace {

// Standing in for the sequence, cod_conc is returned a second time as sec_conc, so both statements
// give the same column names to whatever reads the result. Two rows alike but for sequences 1 and
// 2, with val_tota 100 and 50, become one row of 150.
const QString kSelectAgrupado = QStringLiteral(
    "select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, cod_conc as sec_conc, "
    "sum(val_tota) AS VAL_TOTA, fec_acum,  sum(val_acum) AS val_acum,  sum(can_acum) AS can_acum ");
// Here val_tota is a grouping key and not a sum, so rows that differ only in that amount stay
// apart.
const QString kSelectDetallado = QStringLiteral(
    "select cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, fec_acum,  "
    "sum(val_acum) AS val_acum,  sum(can_acum) AS can_acum ");
const QString kGroupAgrupado =
    QStringLiteral("group by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, fec_acum ");
// This list has to name the columns of kSelectDetallado that are not summed, so a column added to
// one must be added to the other.
const QString kGroupDetallado = QStringLiteral(
    "group by  cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc, val_tota, fec_acum ");
const QString kOrderAgrupado =
    QStringLiteral("order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc ");
const QString kOrderDetallado =
    QStringLiteral("order by cod_empr, cod_empl, nro_cont, cod_ccos, cod_conc, sec_conc");

}  // namespace

// Rebuilds the report statement from the grid's own, so the report covers the rows the user
// selected. The two tests of the grouping box must agree, because select, group and order come in
// matching sets.
void TFrmNmPlinz::BitBtnReporte(QObject*) {
    zx::SClientDataSet& reportes = *DtmNmPlinz->QryReportes;
    if (reportes.active()) {
        reportes.close();
    }
    QStringList lineas;
    lineas << (ChkAgruparConceptosstandar->isChecked() ? kSelectAgrupado : kSelectDetallado);
    CopiarDesdeFrom(DtmNmPlinz->QryNmPreno->sql(), lineas);
    lineas << (ChkAgruparConceptosstandar->isChecked() ? kGroupAgrupado : kGroupDetallado);
    reportes.setSql(lineas);
    // The ordering goes on last. CopiarDesdeFrom stopped before any ORDER in the grid's statement,
    // so this is the only one.
    DtmNmPlinz->AddOrderBy(
        &reportes, ChkAgruparConceptosstandar->isChecked() ? kOrderAgrupado : kOrderDetallado);
    // These names come from the copied WHERE clause and have to be filled after setSql.
    reportes.paramByName(QStringLiteral("FEC_INIC")).setAsDateTime(gDtFechaIni);
    reportes.paramByName(QStringLiteral("FEC_FINA")).setAsDateTime(gDtFechaFin);
    if (!reportes.active()) {
        reportes.open();
    }
    DtmNmPlinz->PrepararInformacion();
    // An empty selection shows no report and gives no message.
    if (!reportes.isEmpty()) {
        MostrarReporte();
    }
    zx::application().setCursor(zx::Cursor::Default);
}

// Copies from the first FROM (found anywhere in a line) up to the first ORDER
// after it; letter case serves only the search.
void TFrmNmPlinz::CopiarDesdeFrom(const QStringList& pSlOrigen, QStringList& pSlDestino) {
    bool copiando = false;
    bool iniciado = false;
    for (const QString& origen : pSlOrigen) {
        QString linea = origen;
        if (!iniciado) {
            const qsizetype desde = zx::asciiUpper(linea).indexOf(QLatin1String("FROM"));
            if (desde < 0) {
                continue;
            }
            linea = linea.mid(desde);
            iniciado = true;
            copiando = true;
        }
        if (!copiando) {
            break;
        }
        // The search runs on the text already cut at FROM. "select * from nm_preno WHERE a ORDER
        // BY b" leaves "from nm_preno WHERE a ", and the cleared flag ends the loop at the next
        // line.
        const qsizetype orden = zx::asciiUpper(linea).indexOf(QLatin1String("ORDER"));
        if (orden >= 0) {
            linea.truncate(orden);
            copiando = false;
        }
        pSlDestino.append(linea);
    }
}
