/*
 * Holds the storage of the session variables and the release of the loaded module.
 */
#include "shell/session.h"

#include "shell/base_report_form.h"

QString gStProtocolo;
QString gStDatoLogin0;
QString gStServidorApp;
QString gStArgUsuario;
QString gStArgLogin2;
QString gStPermisos;
QString gStCondicion;
QString gStCliVersion;
QString gStCliDate;
QStringList gSlParametros;

QString gStServerGUID;
QString gStServerName;
QString gStServerGUIDNet;
QString gStServerNameNet;
QString gStPublicToken;

QString gStNomProg;
QString gStUsuarioWindows;
QString gStCodUsua;
QString gStDatoLogin2;
QString gStCodEmpr;
QString gStCodEmprMenu;
qint16 gSmPosTipo = 0;
QString gStTipoUsua;
QString gStDireccionIP;
QString gStMotor;
bool gBoAuditoria = false;
QString gStServidorBD;
QString gStBaseDatos;
qint32 gInLoginDato12 = 0;

bool gBoColoresCambiados = false;
quintptr gHnAdmonTareas = 0;

QPointer<TfrmFormaReporte> gFrmModulo;
QPointer<QObject> gDtmModulo;

// The form goes first, so its close handler and destructor run while the data module still exists.
void LiberarModulo() {
    if (TfrmFormaReporte* form = gFrmModulo) {
        form->Close();
        delete form;
    }
    // Deleting null does nothing, so this also covers a data module loaded without a form.
    delete gDtmModulo.data();
    gFrmModulo.clear();
    gDtmModulo.clear();
}
