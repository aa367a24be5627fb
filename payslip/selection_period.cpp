#include <QComboBox>
#include <QLineEdit>

#include "payslip/data_module.h"
#include "payslip/selection_form.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exceptions.h"
#include "shell/date_helpers.h"

namespace {

const QString kSentenciaSeleccion =
    QStringLiteral("select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA");

// Reads a date edit into its variable; a text that is no date sends the focus
// back and leaves the variable as it was.
void readDate(QLineEdit* edit, zx::DateTime& variable) {
    zx::DateTime value;
    if (!zx::tryTextToDate(edit->text(), value)) {
        edit->setFocus();
        throw zx::Error(QStringLiteral("Formato de Fecha incorrecto"));
    }
    variable = value;
}

}  // namespace

// The current month, written and read back in the short date format that the
// start-up has just taken from the server.
void TFrmNmPlinz::setDefaultPeriod() {
    const zx::DateTime hoy = zx::DateTime::today();
    EdtFechaInicial->setText(zx::dateToText(PrimerDiaMes(hoy)));
    EdtFechaFinal->setText(zx::dateToText(UltimoDiaMes(hoy)));
    gDtFechaIni = zx::textToDate(EdtFechaInicial->text());
    gDtFechaFin = zx::textToDate(EdtFechaFinal->text());
}

// The comparison is with the date last stored for the other edit, not with
// its text.
void TFrmNmPlinz::EdtFechaInicialExit(QObject*) {
    if (!EdtFechaInicial->text().isEmpty()) {
        readDate(EdtFechaInicial, gDtFechaIni);
        if (!EdtFechaFinal->text().isEmpty() && gDtFechaIni > gDtFechaFin) {
            EdtFechaInicial->clear();
            throw zx::Error(QStringLiteral("Fecha Inicial no puede ser mayor a Fecha Final"));
        }
    }
    DtmNmPlinz->QryNmPreno->close();
}

void TFrmNmPlinz::EdtFechaFinalExit(QObject*) {
    if (!EdtFechaFinal->text().isEmpty()) {
        readDate(EdtFechaFinal, gDtFechaFin);
        if (!EdtFechaInicial->text().isEmpty() && gDtFechaIni > gDtFechaFin) {
            EdtFechaFinal->clear();
            throw zx::Error(QStringLiteral("Fecha Inicial no puede ser mayor a Fecha Final"));
        }
    }
    DtmNmPlinz->QryNmPreno->close();
}

namespace {

zx::TWsFecha& calendarButton(QObject* sender) {
    auto* button = qobject_cast<zx::TWsFecha*>(sender);
    if (!button) {
        throw zx::Error(QStringLiteral("Invalid class typecast"));
    }
    return *button;
}

}  // namespace

void TFrmNmPlinz::WsFInicialClick(QObject* Sender) {
    const QString fecha = calendarButton(Sender).FechaSeleccionada;
    if (fecha != QLatin1String("Unknown")) {
        EdtFechaInicial->setText(fecha);
        EdtFechaInicialExit(EdtFechaInicial);
    }
}

void TFrmNmPlinz::WsFFinalClick(QObject* Sender) {
    const QString fecha = calendarButton(Sender).FechaSeleccionada;
    if (fecha != QLatin1String("Unknown")) {
        EdtFechaFinal->setText(fecha);
        EdtFechaFinalExit(EdtFechaFinal);
    }
}

// The statement is set on the open dataset; the next selection or date check
// reopens it.
void TFrmNmPlinz::cbb1Click(QObject*) {
    QString sentencia = kSentenciaSeleccion.toUpper();
    const int indice = cbb1->currentIndex();
    if (indice == 0) {
        gStTablaOrigen = QStringLiteral("NM_PRENO");
        gChOrigen = QLatin1Char('P');
        sentencia.replace(QStringLiteral("NM_ACUMU"), QStringLiteral("NM_PRENO"));
    } else if (indice == 1) {
        gStTablaOrigen = QStringLiteral("NM_ACUMU");
        gChOrigen = QLatin1Char('A');
        sentencia.replace(QStringLiteral("NM_PRENO"), QStringLiteral("NM_ACUMU"));
    }
    if (indice == 0 || indice == 1) {
        DtmNmPlinz->QryNmPreno->setCommandText(sentencia);
    }
    DBQbe1->Inicializar(false);
}

// Raising here abandons the selection: the button runs this first.
void TFrmNmPlinz::DBQbe1Click(QObject*) {
    EdtFechaInicialExit(EdtFechaInicial);
    EdtFechaFinalExit(EdtFechaFinal);
    if (EdtFechaInicial->text().isEmpty() || EdtFechaFinal->text().isEmpty()) {
        throw zx::Error(QStringLiteral("Debe seleccionar el rango de fechas"));
    }
}

void TFrmNmPlinz::DBQbe1SetupParametros() {
    DtmNmPlinz->QryNmPreno->paramByName(QStringLiteral("FEC_INIC")).setAsDateTime(gDtFechaIni);
    DtmNmPlinz->QryNmPreno->paramByName(QStringLiteral("FEC_FINA")).setAsDateTime(gDtFechaFin);
}
