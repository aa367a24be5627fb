// What the two slip layouts ask of the data module while they are prepared:
// the period, the line count and totals of the current slip, the
// institutional message, the slip count and the net amount in words.
#include <QCheckBox>
#include <QPlainTextEdit>

#include "amount_words/monto_escrito.h"
#include "payslip/data_module.h"
#include "payslip/payslip_layouts.h"
#include "payslip/selection_form.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/suite_text.h"

namespace {

const QString kDeclaracionMontoEscrito =
    QStringLiteral("Function MontoEscrito(pDbValor : double):String;");

// The two reports' requests are one routine; only the page layout counts
// the slips.
void responderValor(TDtmNmPlinz& modulo, const QString& VarName, zx::Value& Value,
                    bool cuentaDesprendibles) {
    if (VarName == QLatin1String("gFechaI")) {
        Value = zx::Value(gDtFechaIni);
    } else if (VarName == QLatin1String("gFechaF")) {
        Value = zx::Value(gDtFechaFin);
    } else if (VarName == QLatin1String("RegistrosDetalle")) {
        Value = zx::Value(modulo.CdsReporteD->recordCount());
    } else if (VarName == QLatin1String("gObserva")) {
        // The form exists whenever a report is prepared; without it there is
        // no message to print.
        const QString mensaje = FrmNmPlinz && FrmNmPlinz->MmoMensajeInstitucional
                                    ? FrmNmPlinz->MmoMensajeInstitucional->toPlainText()
                                    : QString();
        Value = zx::Value(zx::trimControls(mensaje));
    } else if (VarName == QLatin1String("gDevengados")) {
        modulo.gDoDevengo = modulo.gTotalDevengo(QStringLiteral("I"));
        Value = zx::Value(modulo.gDoDevengo);
    } else if (VarName == QLatin1String("gDeducciones")) {
        modulo.gDoDescuento = modulo.gTotalDevengo(QStringLiteral("E"));
        Value = zx::Value(modulo.gDoDescuento);
    } else if (cuentaDesprendibles && VarName == QLatin1String("gTotalReg")) {
        Value = zx::Value(modulo.CdsReporte->recordCount());
    }
}

// The engine hands the call's arguments as a list; the events take them as
// one array value and may change them.
std::function<zx::Value(const QString&, QList<zx::Value>&)> funcionDe(
    TDtmNmPlinz* modulo, zx::Value (TDtmNmPlinz::*evento)(const QString&, zx::Value&)) {
    return [modulo, evento](const QString& MethodName, QList<zx::Value>& args) {
        zx::Value Params(args);
        zx::Value resultado = (modulo->*evento)(MethodName, Params);
        args = Params.toArray();
        return resultado;
    };
}

}  // namespace

void TDtmNmPlinz::DataModuleCreate(QObject*) {
    // The definitions come with the data module; the creation event then
    // registers the script function on both and binds their requests.
    const payslip::SlipDatasets datasets{CdsReporte, CdsReporteD, QryGnEmpre};
    payslip::buildSlipLayout(*frxRPlinz, payslip::kVoucherLayout, datasets);
    payslip::buildSlipLayout(*frxRPlinPage, payslip::kPageLayout, datasets);

    frxRPlinz->addFunction(kDeclaracionMontoEscrito, QString(), QString());
    frxRPlinPage->addFunction(kDeclaracionMontoEscrito, QString(), QString());

    frxRPlinz->onGetValue = [this](const QString& VarName, zx::Value& Value) {
        frxRPlinzGetValue(VarName, Value);
    };
    frxRPlinPage->onGetValue = [this](const QString& VarName, zx::Value& Value) {
        frxRPlinPageGetValue(VarName, Value);
    };
    frxRPlinz->onUserFunction = funcionDe(this, &TDtmNmPlinz::frxRPlinzUserFunction);
    frxRPlinPage->onUserFunction = funcionDe(this, &TDtmNmPlinz::frxRPlinPageUserFunction);
}

void TDtmNmPlinz::frxRPlinzGetValue(const QString& VarName, zx::Value& Value) {
    responderValor(*this, VarName, Value, false);
}

void TDtmNmPlinz::frxRPlinPageGetValue(const QString& VarName, zx::Value& Value) {
    responderValor(*this, VarName, Value, true);
}

zx::Value TDtmNmPlinz::frxRPlinzUserFunction(const QString& MethodName, zx::Value& Params) {
    return ObtenerFuncion(MethodName, Params);
}

zx::Value TDtmNmPlinz::frxRPlinPageUserFunction(const QString& MethodName, zx::Value& Params) {
    return ObtenerFuncion(MethodName, Params);
}

zx::Value TDtmNmPlinz::ObtenerFuncion(const QString& MethodName, zx::Value& Params) {
    if (zx::asciiUpper(MethodName) != QLatin1String("MONTOESCRITO")) {
        return {};
    }
    const QList<zx::Value>& argumentos = Params.toArray();
    if (argumentos.isEmpty()) {
        throw zx::Error(
            QStringLiteral("Número de argumentos incorrecto en la llamada a %1").arg(MethodName));
    }
    return zx::Value(MontoEscrito(argumentos.first().toDouble()));
}

// Walks the lines of the current slip (the line set is filtered to it) and
// leaves the set at its end.
double TDtmNmPlinz::gTotalDevengo(const QString& pTipoConcepto) {
    zx::Field* campo = nullptr;
    if (pTipoConcepto == QLatin1String("I")) {
        campo = CdsReporteDVAL_ACUMD;
    } else if (pTipoConcepto == QLatin1String("E")) {
        campo = CdsReporteDVAL_ACUMC;
    } else {
        return 0;
    }
    double suma = 0;
    CdsReporteD->first();
    while (!CdsReporteD->eof()) {
        suma += campo->isNull() ? 0.0 : campo->asFloat();
        CdsReporteD->next();
    }
    return suma;
}

// The report request shows the slips it has just prepared: one slip per page
// with "Página" checked, vouchers otherwise. The last prepared pages go first.
void TFrmNmPlinz::MostrarReporte() {
    zx::report::Report& reporte =
        ChkPagina->isChecked() ? *DtmNmPlinz->frxRPlinPage : *DtmNmPlinz->frxRPlinz;
    reporte.showReport(true);
}
