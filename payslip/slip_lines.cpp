// The slip line of one report row: concept, earning or deduction, entity
// name and contribution base, balance left and quantity.
#include "payslip/slip_lines.h"

#include <QCheckBox>
#include <QComboBox>

#include "payslip/data_module.h"
#include "payslip/selection_form.h"
#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/suite_text.h"
#include "shell/query_helpers.h"

namespace payslip {

namespace {

// Never returns, so the conversions that call it need no result for the null case.
[[noreturn]] void nullConversion(const QString& type) {
    throw zx::VariantError(
        QStringLiteral("Could not convert variant of type (Null) into type (%1)").arg(type));
}

zx::Field& fieldOf(zx::Dataset& dataset, const char* name) {
    return dataset.fieldByName(QString::fromLatin1(name));
}

}  // namespace

// The references are bound once, so every later read gives the value of the row the dataset then
// stands on. The dataset has to outlive this struct.
SlipRow::SlipRow(zx::Dataset& reportes)
    : cod_empr(fieldOf(reportes, "cod_empr")),
      cod_empl(fieldOf(reportes, "cod_empl")),
      nro_cont(fieldOf(reportes, "nro_cont")),
      cod_ccos(fieldOf(reportes, "cod_ccos")),
      cod_conc(fieldOf(reportes, "cod_conc")),
      sec_conc(fieldOf(reportes, "sec_conc")),
      val_acum(fieldOf(reportes, "val_acum")),
      val_tota(fieldOf(reportes, "val_tota")),
      can_acum(fieldOf(reportes, "can_acum")) {}

// The values must stand in the same order as the field names in the semicolon list given to
// locate.
zx::Value keyValues(std::initializer_list<zx::Value> values) {
    return zx::Value(QList<zx::Value>(values));
}

// An empty value raises as well as a null one, so a missing entity code stops the line instead of
// being searched for as 0.
qint32 integerOf(const zx::Value& value) {
    if (value.isNullOrEmpty()) {
        nullConversion(QStringLiteral("Integer"));
    }
    return value.toInt();
}

double numberOf(const zx::Value& value) {
    if (value.isNullOrEmpty()) {
        nullConversion(QStringLiteral("Double"));
    }
    return value.toDouble();
}

// The statement must take company, employee and contract in exactly this order, since no names are
// checked here.
void setAccountParams(zx::ParamList& params, qint32 empresa, const zx::Value& empleado,
                      const zx::Value& contrato) {
    params[0].setValue(zx::Value(empresa));
    params[1].setAsFloat(empleado.toDouble());
    params[2].setAsString(contrato.toText());
}

void setSalaryHistoryParams(zx::ParamList& params, qint32 empresa, const zx::Value& empleado,
                            const zx::Value& contrato) {
    params.paramByName(QStringLiteral("COD_EMPR")).setAsInteger(empresa);
    params.paramByName(QStringLiteral("COD_EMPL")).setAsFloat(empleado.toDouble());
    params.paramByName(QStringLiteral("NRO_CONT")).setAsString(contrato.toText());
    params.paramByName(QStringLiteral("FEC_NOVE")).setAsDateTime(gDtFechaFin);
}

// The period comes from the globals that the date edits fill, so the dates must have been read
// before this is called.
void setNoveltyParams(zx::ParamList& params, qint32 empresa, const zx::Value& empleado,
                      const zx::Value& contrato) {
    params.paramByName(QStringLiteral("P_COD_EMPR")).setAsInteger(empresa);
    params.paramByName(QStringLiteral("P_COD_EMPL")).setAsFloat(empleado.toDouble());
    params.paramByName(QStringLiteral("P_NRO_CONT")).setAsString(contrato.toText());
    params.paramByName(QStringLiteral("FEC_PAGOI")).setAsDateTime(gDtFechaIni);
    params.paramByName(QStringLiteral("FEC_PAGOF")).setAsDateTime(gDtFechaFin);
}

// The table is the one last chosen in cbb1Click, under the alias P. The four fixed conditions
// narrow the sum to one concept of one contract, and the selection's own WHERE is added so that
// the sum covers only rows the user selected.
QString balanceSumStatement(TDtmNmPlinz& module) {
    const QString condicion = module.PrefijoSentencia(ObtenerWhere(*module.QryNmPreno));
    QString sentencia =
        QStringLiteral(
            "SELECT SUM(P.VAL_ACUM) AS VAL_ACUM, COUNT(P.VAL_ACUM) AS CAN_REGI   FROM ") +
        gStTablaOrigen + QStringLiteral(" P") + QStringLiteral(" WHERE P.COD_EMPR =:COD_EMPR ") +
        QStringLiteral("   AND P.COD_EMPL =:COD_EMPL ") +
        QStringLiteral("   AND P.NRO_CONT =:NRO_CONT ") +
        QStringLiteral("   AND P.COD_CONC =:COD_CONC ");
    if (!condicion.isEmpty()) {
        sentencia += QStringLiteral(" AND ") + condicion;
    }
    return sentencia;
}

// FEC_INIC and FEC_FINA belong to the selection's condition, not to the fixed part of the
// statement. The names are the same in the sum and the count, so a renamed parameter has to change
// in both statements and here.
void setBalanceSumParams(zx::ParamList& params, qint32 empresa, const zx::Value& empleado,
                         const zx::Value& contrato, qint32 concepto) {
    params.paramByName(QStringLiteral("COD_EMPR")).setAsInteger(empresa);
    params.paramByName(QStringLiteral("COD_EMPL")).setAsFloat(empleado.toDouble());
    params.paramByName(QStringLiteral("NRO_CONT")).setAsString(contrato.toText());
    params.paramByName(QStringLiteral("COD_CONC")).setAsInteger(concepto);
    params.paramByName(QStringLiteral("FEC_INIC")).setAsDateTime(gDtFechaIni);
    params.paramByName(QStringLiteral("FEC_FINA")).setAsDateTime(gDtFechaFin);
}

// The codes are read from the record QryNmParco stands on at the time of the call, and nameEntity
// moves that record with its searches.
bool countedConcept(TDtmNmPlinz& module, qint32 concepto) {
    for (zx::Field* codigo :
         {module.QryNmParcocod_salu, module.QryNmParcocod_pens, module.QryNmParcocod_fons,
          module.QryNmParcocod_rete, module.QryNmParcoCOD_CSCG}) {
        if (concepto == codigo->asInteger())
            return true;
    }
    return false;
}

QString quantityCountStatement(TDtmNmPlinz& module) {
    const QString condicion = module.PrefijoSentencia(ObtenerWhere(*module.QryNmPreno));
    QString sentencia = QStringLiteral("SELECT COUNT(P.VAL_ACUM) AS CAN_REGI ");
    // Index 0 and index 1 stand for the same tables as in cbb1Click; the two places must be kept
    // in step.
    switch (FrmNmPlinz->cbb1->currentIndex()) {
        case 0:
            sentencia += QStringLiteral("  FROM NM_PRENO P");
            break;
        case 1:
            sentencia += QStringLiteral("  FROM NM_ACUMU P");
            break;
        default:
            break;
    }
    sentencia += QStringLiteral(" WHERE P.COD_EMPR =:COD_EMPR ") +
                 QStringLiteral("   AND P.COD_EMPL =:COD_EMPL ") +
                 QStringLiteral("   AND P.NRO_CONT =:NRO_CONT ") +
                 QStringLiteral("   AND P.COD_CONC =:COD_CONC ") + QStringLiteral("   AND ") +
                 condicion;
    return sentencia;
}

// Use a new object for each preparation: the balance statement is built once and kept, so a later
// change of selection would not reach it.
SlipLines::SlipLines(TDtmNmPlinz& module, zx::Dataset& reportes) : m_(module), row_(reportes) {}

// Call it once per report row, in row order and with the dataset on that row, because the running
// sum compares each row with the one added before.
void SlipLines::add(qint32 empresa) {
    if (m_.CdsReporteD->recordCount() == 750) {
        zx::dialogs().messageBox(QStringLiteral("LLegamos a 750"), zx::application().title(),
                                 zx::MessageIcon::None, zx::ButtonOk);
    }
    const qint32 concepto = row_.cod_conc.asInteger();
    // Appended, so that a slip's lines keep the order of the report rows.
    m_.CdsReporteD->append();
    // A failure while filling cancels the appended record, so no half-filled line stays behind,
    // and the exception goes on to the caller.
    try {
        m_.CdsReporteDCOD_EMPR->setAsInteger(empresa);
        m_.CdsReporteDCOD_EMPL->setValue(row_.cod_empl.value());
        m_.CdsReporteDNRO_CONT->setValue(row_.nro_cont.value());
        m_.CdsReporteDCOD_CONC->setAsInteger(concepto);
        m_.CdsReporteDVAL_TOTA->setAsFloat(0);
        // A concept that is not in the company's list still gets a line, with zero amounts and no
        // name. When it is found, QryNmConce stays on its record, which the name, type and balance
        // steps below read.
        if (!m_.QryNmConce->locate(QStringLiteral("cod_empr;cod_conc"),
                                   keyValues({zx::Value(empresa), zx::Value(concepto)}))) {
            m_.CdsReporteDVAL_ACUMD->setAsFloat(0);
            m_.CdsReporteDVAL_ACUMC->setAsFloat(0);
            m_.CdsReporteDVAL_TOTA->setAsFloat(0);
            m_.CdsReporteDVAL_SALD->setAsFloat(0);
        } else {
            if (m_.QryNmConce->fieldByName(QStringLiteral("tip_conc")).asString() ==
                QLatin1String("I")) {
                m_.CdsReporteDVAL_ACUMD->setValue(row_.val_acum.value());
                m_.CdsReporteDVAL_ACUMC->setAsFloat(0);
            } else {
                m_.CdsReporteDVAL_ACUMD->setAsFloat(0);
                m_.CdsReporteDVAL_ACUMC->setValue(row_.val_acum.value());
            }
            m_.CdsReporteDNOM_CONC->setValue(
                m_.QryNmConce->fieldByName(QStringLiteral("nom_conc")).value());
            // The plain name must already be set, since these calls may replace it with a longer
            // one. Each does nothing unless the concept is the one the company has under that key.
            nameEntity(QStringLiteral("cod_empr;cod_pens"), QStringLiteral("AFP"));
            nameEntity(QStringLiteral("cod_empr;cod_salu"), QStringLiteral("EPS"));
            if (m_.gBoSaldo) {
                writeBalance(empresa);
            }
            writeQuantity();
        }
        m_.CdsReporteD->post();
    } catch (...) {
        m_.CdsReporteD->cancel();
        throw;
    }
    // Stored only after the post: writeBalance compares these with the current row, and set any
    // sooner they would make every row look like a repeat of itself.
    m_.gCodConc = concepto;
    m_.gSecConc = row_.sec_conc.asInteger();
    hasPrevious_ = true;
    previousEmpresa_ = row_.cod_empr.value();
    previousEmpleado_ = row_.cod_empl.value();
    previousContrato_ = row_.nro_cont.asString();
}

// For the company's pension or health concept, the name of the employee's
// entity; a new account that starts after the period names the former one.
void SlipLines::nameEntity(const QString& parameterKey, const QString& tipoEntidad) {
    // Leaving here also skips the contribution base, so VAL_TOTA keeps the 0 that add wrote.
    if (!m_.QryNmParco->locate(parameterKey,
                               keyValues({row_.cod_empr.value(), row_.cod_conc.value()}))) {
        return;
    }
    zx::SClientDataSet& cuentas = *m_.QryNmCuent2;
    // QryNmCuent2 is only searched here, so it must already hold the accounts of the current slip.
    if (cuentas.locate(QStringLiteral("cod_empr;cod_empl;nro_cont;tip_enti"),
                       keyValues({row_.cod_empr.value(), row_.cod_empl.value(),
                                  row_.nro_cont.value(), zx::Value(tipoEntidad)}))) {
        zx::Value entidad = cuentas.fieldByName(QStringLiteral("cod_enti")).value();
        // With a period ending on 31 March, an account starting on 1 April gives way to the former
        // entity, while one starting on 15 March keeps its own. If the former entity is blank, the
        // new one is named after all.
        if (cuentas.fieldByName(QStringLiteral("fec_inic")).asDateTime() > gDtFechaFin) {
            const zx::Value anterior = cuentas.fieldByName(QStringLiteral("ant_enti")).value();
            if (!anterior.isNullOrEmpty() && !zx::trimControls(anterior.toText()).isEmpty()) {
                entidad = anterior;
            }
        }
        // A null entity code raises here and add drops the line; a code without an entity record
        // leaves the plain concept name.
        if (m_.QryNmEntid2->locate(QStringLiteral("cod_empr;cod_enti;tip_enti"),
                                   keyValues({row_.cod_empr.value(), zx::Value(integerOf(entidad)),
                                              zx::Value(tipoEntidad)}))) {
            m_.CdsReporteDNOM_CONC->setAsString(
                zx::trimControls(
                    m_.QryNmConce->fieldByName(QStringLiteral("nom_conc")).asString()) +
                QLatin1Char(' ') +
                m_.QryNmEntid2->fieldByName(QStringLiteral("nom_enti")).asString());
        }
    }
    // Reached even when no account or entity was found, because the base does not depend on the
    // name.
    if (row_.val_tota.asFloat() > 0) {
        m_.CdsReporteDVAL_TOTA->setValue(row_.val_tota.value());
    }
}

// Compares with the values that add stored last, so ask before adding the current row. It is false
// before the first row, which also keeps a concept and sequence left in the module by an earlier
// preparation from continuing its sum.
bool SlipLines::sameSlipAsPrevious() const {
    return hasPrevious_ && row_.cod_empr.value().equals(previousEmpresa_) &&
           row_.cod_empl.value().equals(previousEmpleado_) &&
           row_.nro_cont.asString().compare(previousContrato_, Qt::CaseInsensitive) == 0;
}

void SlipLines::writeBalance(qint32 empresa) {
    if (m_.QryNmConce->fieldByName(QStringLiteral("res_sald")).asString() != QLatin1String("S")) {
        return;
    }
    zx::SClientDataSet& novedades = *m_.QryNmNoved;
    // Reopened for each row with a balance, because the parameters belong to the row's employee
    // and contract. The look-ahead builds its request with the same setter, so both ask for the
    // same thing.
    novedades.close();
    setNoveltyParams(novedades.params(), empresa, row_.cod_empl.value(), row_.nro_cont.value());
    novedades.open();
    novedades_ = !novedades.isEmpty();

    // If the contract has novelties in the period, the balance comes from the one matching this
    // concept and sequence, and is 0 when none matches. Only without any novelty does the row's
    // own val_tota count.
    long double saldo =
        novedades_
            ? m_.CalculaSaldo(row_.cod_empl.asFloat(),
                              m_.QryNmConce->fieldByName(QStringLiteral("cod_conc")).asInteger(),
                              row_.sec_conc.asInteger())
            : row_.val_tota.asFloat();
    if (!(saldo > 0)) {
        return;
    }

    // The running sum covers consecutive rows of one concept and sequence
    // within one slip: another employee's or contract's amounts are not
    // this slip's.
    const long double valor = row_.val_acum.asFloat();
    // Two consecutive rows of 100 and 50 for the same concept and sequence make the sum 100 and
    // then 150. With source P and a novelty balance of 1000, their lines show 900 and 850.
    if (row_.cod_conc.asInteger() == m_.gCodConc && row_.sec_conc.asInteger() == m_.gSecConc &&
        sameSlipAsPrevious()) {
        m_.gExValTota += valor;
    } else {
        m_.gExValTota = valor;
    }

    zx::SClientDataSet& suma = *m_.QryNmPrenoSaldo;
    suma.close();
    // The statement follows from the selection alone, the same for every row;
    // set again with its parameters renewed unless it is still the one set.
    if (balanceStatement_.isNull()) {
        balanceStatement_ = balanceSumStatement(m_);
    }
    // The quantity count uses this same dataset, so the statement may have been replaced since the
    // previous balance.
    if (suma.commandText() != balanceStatement_) {
        suma.setCommandText(QString());
        suma.setCommandText(balanceStatement_);
    }
    setBalanceSumParams(suma.params(), empresa, row_.cod_empl.value(), row_.nro_cont.value(),
                        row_.cod_conc.asInteger());
    suma.open();

    if (gChOrigen == QLatin1Char('P')) {
        saldo -= m_.gExValTota;
    } else if (gChOrigen == QLatin1Char('A')) {
        // Grouping matters only when more than one row was summed. Take a val_tota of 1000, no
        // novelties, this row at 100 and a selection sum of 300: grouped, the balance is 700;
        // ungrouped, it is 900. With novelties, the grouped case subtracts the running sum
        // instead.
        const bool agrupadas =
            suma.fieldByName(QStringLiteral("CAN_REGI")).asFloat() > 1 && m_.gBoAgrupa;
        if (!agrupadas) {
            saldo -= valor;
        } else if (novedades_) {
            saldo -= m_.gExValTota;
        } else {
            saldo -= suma.fieldByName(QStringLiteral("VAL_ACUM")).asFloat();
        }
    }
    m_.CdsReporteDVAL_SALD->setAsFloat(double(saldo));
}

// Grouped quantities of the counted concepts are averaged over the rows that
// grouping merged.
void SlipLines::writeQuantity() {
    if (!(row_.can_acum.asFloat() > 0)) {
        return;
    }
    if (!FrmNmPlinz->ChkAgruparConceptosstandar->isChecked()) {
        m_.CdsReporteDCAN_ACUM->setValue(row_.can_acum.value());
        return;
    }
    double cantidad = row_.can_acum.asFloat();
    // The look-ahead narrows the concept to 16 bits in the same way for its count request, so the
    // two must change together.
    const qint32 registros =
        m_.NroRegistros(row_.cod_empl.asFloat(), row_.nro_cont.asString(),
                        qint16(row_.cod_conc.asInteger()), gDtFechaIni, gDtFechaFin);
    // A quantity of 90 over 3 rows becomes 30. A count of 0 leaves the quantity undivided.
    if (registros > 0) {
        cantidad /= registros;
    }
    m_.CdsReporteDCAN_ACUM->setAsFloat(cantidad);
}

}  // namespace payslip

// Searches the novelties that writeBalance has just opened; the company is not in the key because
// the parameters already limit the rows to it. A closed dataset or no match gives 0, which the
// caller takes as no balance to show.
double TDtmNmPlinz::CalculaSaldo(double lCodEmpl, qint32 lCodConc, qint32 lSecCon) {
    if (!QryNmNoved->active()) {
        return 0;
    }
    if (!QryNmNoved->locate(
            QStringLiteral("cod_empl;cod_conc;sec_conc"),
            payslip::keyValues({zx::Value(lCodEmpl), zx::Value(lCodConc), zx::Value(lSecCon)}))) {
        return 0;
    }
    // A novelty with a null balance raises instead of counting as 0, and add then cancels the
    // line.
    return payslip::numberOf(QryNmNoved->fieldByName(QStringLiteral("sal_nove")).value());
}
