// The grid colour handlers: the user picks the focus and row colours of the
// selection grid; closing offers to save them.
#include "platform/components/colors.h"
#include "shell/base_report_form.h"

void TfrmFormaReporte::ColorFoco1Click(QObject* Sender) {
    CustomColor(Sender);
}

void TfrmFormaReporte::ColorFilaA1Click(QObject* Sender) {
    CustomColor(Sender);
}

void TfrmFormaReporte::ColorFilaB1Click(QObject* Sender) {
    CustomColor(Sender);
}

void TfrmFormaReporte::ColoresDefault1Click(QObject*) {
    DBGFrm->EstablecerColores(false, QLatin1Char('G'), zx::Value::null());
    gBoColoresCambiados = true;
}

void TfrmFormaReporte::DesactivarColores1Click(QObject*) {
    DBGFrm->EstablecerColores(true, QLatin1Char('G'), zx::Value::null());
    gBoColoresCambiados = true;
}

void TfrmFormaReporte::CustomColor(QObject* Sender) {
    if (!ColorGrilla->Execute()) {
        return;
    }
    const zx::Value color(qint32(ColorGrilla->Color));
    if (Sender == ColorFoco1) {
        DBGFrm->EstablecerColores(false, QLatin1Char('F'), color);
    } else if (Sender == ColorFilaA1) {
        DBGFrm->EstablecerColores(false, QLatin1Char('A'), color);
    } else if (Sender == ColorFilaB1) {
        DBGFrm->EstablecerColores(false, QLatin1Char('B'), color);
    }
    gBoColoresCambiados = true;
}
