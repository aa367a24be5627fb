// Closing the form: the colour question and telling the server.
#include "platform/components/colors.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/suite_paths.h"
#include "shell/base_report_form.h"

void TfrmFormaReporte::FormClose(QObject*, CloseAction&) {
    if (gBoColoresCambiados &&
        zx::dialogs().confirm(
            QStringLiteral("Desea Guardar La Nueva Configuración de Colores de La Grilla"))) {
        GuardarColores();
    }
    try {
        QList<zx::Value> args{zx::Value(gStNomProg)};
        DCOMCnction->callAppServer(QStringLiteral("ActualizarSalidas"), args);
    } catch (const std::exception&) {
        // The module closes whether or not the server hears of it.
    }
}

void TfrmFormaReporte::GuardarColores() {
    zx::IniFile ini(zx::mapSuitePath(QStringLiteral("c:\\Varsil\\Version\\textos.ini")));
    ini.writeString(QStringLiteral("GRILLA"), QStringLiteral("ColorFilaA"),
                    zx::colorToString(DBGFrm->colorFilaA()));
    ini.writeString(QStringLiteral("GRILLA"), QStringLiteral("ColorFilaB"),
                    zx::colorToString(DBGFrm->colorFilaB()));
    ini.writeString(QStringLiteral("GRILLA"), QStringLiteral("ColorFoco"),
                    zx::colorToString(DBGFrm->colorFoco()));
    ini.updateFile();
}

void TfrmFormaReporte::ActivarQBE(QObject*) {
    DBQbe1->Click();
}

void TfrmFormaReporte::QBE1Click(QObject* Sender) {
    ActivarQBE(Sender);
}

void TfrmFormaReporte::MostrarAdmonTareas(QObject*) {
    // The module never learns the task manager's window, so there is none to
    // bring forward.
    if (gHnAdmonTareas == 0) {
        return;
    }
}
