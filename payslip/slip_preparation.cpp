// The pay slips of one report request: one slip record per company, employee
// and contract of the report rows, one slip line per row.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <memory>

#include "payslip/data_module.h"
#include "payslip/selection_form.h"
#include "payslip/slip_lines.h"
#include "payslip/slip_lookahead.h"
#include "platform/runtime/application.h"
#include "shell/open_query.h"
#include "shell/progress_window.h"

namespace {

using payslip::integerOf;
using payslip::keyValues;

// Stands in for a name that a search did not find. An account whose entity is missing gets it in
// NOM_CUEN and leaves NOM_SUCU unset; one whose entity is found but whose branch is not gets it in
// NOM_SUCU only.
const QString kNoExiste = QStringLiteral("No EXISTE BASE DE DATOS");

// An in-memory record left half written by a failure would be read by the
// report as if it were whole.
template <typename Fill>
void writeRecord(zx::Dataset& dataset, Fill fill) {
    dataset.append();
    try {
        fill();
        dataset.post();
    } catch (...) {
        // Dropped before the error goes on to the caller, so the dataset is no longer in the
        // middle of an insert when the failure is handled.
        dataset.cancel();
        throw;
    }
}

void reopenByPosition(zx::SClientDataSet* dataset, qint32 empresa, const payslip::SlipRow& row) {
    // Closed first so that the open below runs with this row's employee and contract instead of
    // keeping the previous slip's rows.
    dataset->close();
    payslip::setAccountParams(dataset->params(), empresa, row.cod_empl.value(),
                              row.nro_cont.value());
    dataset->open();
}

// Opens the employee, contract and account lookups before the record is appended, then fills the
// record from them. Only the position and salary history lookups open while the record is being
// written; if one of them fails, writeRecord cancels the record.
void newSlipRecord(TDtmNmPlinz& m, qint32 empresa, const payslip::SlipRow& row) {
    const zx::Value empleado = row.cod_empl.value();
    const zx::Value contrato = row.nro_cont.value();
    AbrirQuery(m.QryBiEmple, {zx::Value(empresa), empleado});
    AbrirQuery(m.QryNmContrSalar, {zx::Value(empresa), empleado, contrato});
    reopenByPosition(m.QryNmCuent, empresa, row);
    reopenByPosition(m.QryNmCuent2, empresa, row);

    writeRecord(*m.CdsReporte, [&] {
        m.CdsReporteCOD_EMPR->setAsInteger(empresa);
        m.CdsReporteCOD_EMPL->setValue(empleado);
        m.CdsReporteNRO_CONT->setValue(contrato);

        // The contract's cost centre wins and the report row's is only the fallback: a contract
        // with 12 and a row with 30 give 12, a contract with null gives 30.
        const zx::Field& contratoCcos = m.QryNmContrSalar->fieldByName(QStringLiteral("COD_CCOS"));
        if (contratoCcos.isNull()) {
            m.CdsReporteCOD_CCOS->setAsInteger(integerOf(row.cod_ccos.value()));
        } else {
            m.CdsReporteCOD_CCOS->setValue(contratoCcos.value());
        }
        // Searches with the code just written to the record, so the name matches whichever source
        // supplied it. Without a match the name is left unset.
        if (m.QryGnCcost->locate(
                QStringLiteral("cod_empr;cod_ccos"),
                keyValues({row.cod_empr.value(), m.CdsReporteCOD_CCOS->value()}))) {
            m.CdsReporteNOM_CCOS->setValue(
                m.QryGnCcost->fieldByName(QStringLiteral("nom_ccos")).value());
        }

        // The history as of gDtFechaFin decides the position; the contract's own position is used
        // only when that lookup returns no row.
        AbrirQuery(m.QryBiHvint, {zx::Value(empresa), empleado, contrato, zx::Value(gDtFechaFin)});
        if (!m.QryBiHvint->isEmpty()) {
            m.CdsReporteCOD_CARG->setValue(
                m.QryBiHvint->fieldByName(QStringLiteral("cod_carg")).value());
        } else {
            m.CdsReporteCOD_CARG->setValue(
                m.QryNmContrSalar->fieldByName(QStringLiteral("COD_CARG")).value());
        }
        if (m.QryBiCargo->locate(
                QStringLiteral("cod_empr;cod_carg"),
                keyValues({row.cod_empr.value(), zx::Value(m.CdsReporteCOD_CARG->asString())}))) {
            m.CdsReporteNOM_CARG->setValue(
                m.QryBiCargo->fieldByName(QStringLiteral("nom_carg")).value());
        }

        // The contract's salary is written first and stays unless the history has a value above
        // zero. With 1000 in the contract, a history of 1200 gives 1200, while a history of 0 or
        // no history row leaves 1000.
        m.CdsReporteSUE_BASI->setAsFloat(
            m.QryNmContrSalar->fieldByName(QStringLiteral("SUE_BASI")).asFloat());
        m.QryNmHsuel->close();
        payslip::setSalaryHistoryParams(m.QryNmHsuel->params(), empresa, row.cod_empl.value(),
                                        row.nro_cont.value());
        m.QryNmHsuel->open();
        if (!m.QryNmHsuel->isEmpty()) {
            const zx::Field& historia = m.QryNmHsuel->fieldByName(QStringLiteral("sue_basi"));
            if (historia.asFloat() > 0) {
                m.CdsReporteSUE_BASI->setValue(historia.value());
            }
        }

        // An employee without an account row keeps the account number, entity name and branch name
        // unset; the missing-database text is only for an account whose entity or branch cannot be
        // found.
        if (!m.QryNmCuent->isEmpty()) {
            zx::SClientDataSet& cuenta = *m.QryNmCuent;
            const auto valor = [&cuenta](const char* name) {
                return cuenta.fieldByName(QString::fromLatin1(name)).value();
            };
            m.CdsReporteNRO_CUEN->setValue(valor("nro_cuen"));
            if (m.QryNmEntid->locate(
                    QStringLiteral("cod_empr;cod_enti;tip_enti"),
                    keyValues({row.cod_empr.value(), valor("cod_enti"), valor("tip_enti")}))) {
                m.CdsReporteNOM_CUEN->setValue(
                    m.QryNmEntid->fieldByName(QStringLiteral("nom_enti")).value());
                if (m.QryNmSucur->locate(QStringLiteral("cod_Empr;cod_enti;tip_enti;cod_sucu"),
                                         keyValues({valor("cod_empr"), valor("cod_enti"),
                                                    valor("tip_enti"), valor("cod_sucu")}))) {
                    m.CdsReporteNOM_SUCU->setValue(
                        m.QryNmSucur->fieldByName(QStringLiteral("nom_enti")).value());
                } else {
                    m.CdsReporteNOM_SUCU->setAsString(kNoExiste);
                }
            } else {
                m.CdsReporteNOM_CUEN->setAsString(kNoExiste);
            }
        }

        if (!m.QryBiEmple->isEmpty()) {
            m.CdsReporteCOD_INTE->setValue(
                m.QryBiEmple->fieldByName(QStringLiteral("cod_inte")).value());
            m.CdsReporteNOM_EMPL->setValue(
                m.QryBiEmple->fieldByName(QStringLiteral("nom_empl")).value());
            m.CdsReporteAPE_EMPL->setValue(
                m.QryBiEmple->fieldByName(QStringLiteral("ape_empl")).value());
        }
    });
}

}  // namespace

// Rebuilds both in-memory record sets in one pass over QryReportes: a row finds or creates its
// slip in CdsReporte, then adds its line to CdsReporteD.
void TDtmNmPlinz::PrepararInformacion() {
    QryReportes->first();
    // Slips left from an earlier run would be found by the search in the loop and reused with
    // their old data, so both sets are emptied first.
    CdsReporte->emptyDataSet();
    CdsReporteD->emptyDataSet();
    gBoSaldo = FrmNmPlinz->ChkSaldos->isChecked();
    gCodConc = 0;
    gSecConc = 0;
    gExValTota = 0;
    payslip::SlipLines lines(*this, *QryReportes);
    gBoAgrupa = FrmNmPlinz->ChkAgruparConceptosstandar->isChecked();

    // Freed on every way out, also when a failure ends the preparation.
    std::unique_ptr<TFrmProgress> progress(new TFrmProgress(this));
    FrmProgress = progress.get();
    // The total comes from QryNmPreno while the loop walks QryReportes, so the two counts may
    // differ; that is why the bar's value is capped with qMin further down. A closed QryNmPreno
    // counts as zero.
    const int maximo = QryNmPreno->active() ? QryNmPreno->recordCount() : 0;
    progress->ProgressBar1->setRange(0, maximo);
    progress->ProgressBar1->setValue(0);
    progress->LblRelacion->setText(QString::number(maximo));
    progress->lblMensaje->setText(QStringLiteral("Generación Desprendibles de Nómina ....."));
    progress->lblMensaje->adjustSize();
    progress->lblSubMensaje->clear();
    progress->show();

    const qint32 empresa = qint32(zx::application().tag());
    // A reference taken once: its fields follow the current record of QryReportes, so after next()
    // the same row reads the new values.
    const payslip::SlipRow& row = lines.row();
    payslip::SlipLookahead lookahead(*this, *QryReportes, row, empresa);
    int contador = 0;
    int milesimas = 0;  // of the bar as last shown
    // Once a row's search has found its slip, the slip's next rows stand on
    // the same record with its lines already filtered: searching again would
    // only set the same filter again.
    bool enSuRegistro = false;
    while (!QryReportes->eof()) {
        // For rows A, A, A, B the first misses and creates the slip, the second searches and finds
        // it, the third skips the search and B searches again. The second row must still search
        // because a miss leaves enSuRegistro false, and it is the scroll of a found record that
        // sets the line filter to the slip.
        if (!enSuRegistro || !lines.sameSlipAsPrevious()) {
            // Searches the whole record set, so rows of one slip need not be adjacent: a later row
            // returns to the existing record instead of creating a second one.
            enSuRegistro =
                CdsReporte->locate(QStringLiteral("COD_EMPR;COD_EMPL;NRO_CONT"),
                                   keyValues({zx::Value(empresa), zx::Value(row.cod_empl.asFloat()),
                                              zx::Value(row.nro_cont.asString())}),
                                   zx::LocateCaseInsensitive);
            if (!enSuRegistro) {
                // Must come before newSlipRecord, whose opens are the ones that take the results
                // asked for ahead.
                lookahead.beforeNewSlip();
                newSlipRecord(*this, empresa, row);
            }
        }
        lines.add(empresa);
        ++contador;
        // The bar moves by thousandths, finer than it can show: setting it on
        // every line costs more than the line.
        const int ahora = int(qint64(qMin(contador, maximo)) * 1000 / qMax(maximo, 1));
        if (ahora != milesimas || contador >= maximo) {
            progress->ProgressBar1->setValue(qMin(contador, maximo));
            milesimas = ahora;
        }
        QryReportes->next();
    }
    // Shows the final count when the last rows did not reach a new thousandth: with a maximo of
    // 2000 and 1501 rows, the loop last set the bar at 1500.
    progress->ProgressBar1->setValue(qMin(contador, maximo));
    progress->close();
}
