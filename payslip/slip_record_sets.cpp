#include "payslip/data_module.h"
#include "payslip/dataset_definition.h"
#include "platform/runtime/format_settings.h"

using namespace payslip;

namespace {

zx::ClientDataSet* createRecordSet(QObject* owner, const QString& name,
                                   const QList<zx::FieldDef>& fields) {
    auto* dataset = new zx::ClientDataSet(owner);
    dataset->setObjectName(name);
    for (const zx::FieldDef& field : fields) {
        dataset->addField(field);
    }
    dataset->createDataSet();
    return dataset;
}

QString quotedText(QString text) {
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

}  // namespace

void TDtmNmPlinz::defineSlipRecordSets() {
    CdsReporte = createRecordSet(
        this, QStringLiteral("CdsReporte"),
        {smallInt("COD_EMPR"), flt("COD_EMPL"), text("NRO_CONT", 12), smallInt("COD_CCOS"),
         text("NOM_CCOS", 90), text("COD_CARG", 6), text("NOM_CARG", 40), flt("SUE_BASI"),
         text("COD_INTE", 10), text("NOM_EMPL", 40), text("APE_EMPL", 40), text("NRO_CUEN", 30),
         text("NOM_CUEN", 100), text("NOM_SUCU", 100)});
    CdsReporteD = createRecordSet(
        this, QStringLiteral("CdsReporteD"),
        {smallInt("COD_EMPR"), flt("COD_EMPL"), text("NRO_CONT", 12), smallInt("COD_CONC"),
         text("NOM_CONC", 40), flt("VAL_TOTA"), flt("CAN_ACUM"), flt("VAL_ACUMD"), flt("VAL_ACUMC"),
         dateTime("FEC_ACUM"), flt("VAL_SALD")});
}

// Keeps the slip lines filtered to the slip whose record is current. A new
// record's employee code is still empty here, so an insert leaves the filter.
// A slip of employee code 0 or below is filtered to its own lines as any
// other: left alone, it would print the lines of the slip before it.
void TDtmNmPlinz::CdsReporteAfterScroll(zx::Dataset&) {
    if (CdsReporte->isEmpty() || CdsReporteCOD_EMPL->isNull()) {
        return;
    }
    const double empleado = CdsReporteCOD_EMPL->asFloat();
    CdsReporteD->setFiltered(false);
    CdsReporteD->setFilterOptions(zx::FilterCaseInsensitive);
    CdsReporteD->setFilter(QStringLiteral("COD_EMPR = ") + CdsReporteCOD_EMPR->asString() +
                           QStringLiteral(" AND COD_EMPL =") + zx::floatToText(empleado) +
                           QStringLiteral(" AND NRO_CONT =") +
                           quotedText(CdsReporteNRO_CONT->asString()));
    CdsReporteD->setFiltered(true);
}
