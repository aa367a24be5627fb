#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TfrmFormaReporte;

// Session variables of the base report form's unit. They live as long as the
// library, start empty and are set again by every load; nothing clears them
// at unload.

// The host's arguments.
extern QString gStProtocolo;    // "DCOM": direct connection; anything else: the bridge
extern QString gStDatoLogin0;   // login element 0, passed unchanged
extern QString gStServidorApp;  // application server computer ("host" or "host:port")
extern QString gStArgUsuario;
extern QString gStArgLogin2;
extern QString gStPermisos;   // host company + type letter; after login the permission string
extern QString gStCondicion;  // reduced by ParsearCondicion
extern QString gStCliVersion;
extern QString gStCliDate;
extern QStringList gSlParametros;  // tokens of the condition that do not start with AND

// Identifiers of the module's application server and of its bridge.
extern QString gStServerGUID;
extern QString gStServerName;
extern QString gStServerGUIDNet;
extern QString gStServerNameNet;
extern QString gStPublicToken;

// Derived at start-up and returned by the login.
extern QString gStNomProg;  // module code, set by the module's form before the start-up
extern QString gStUsuarioWindows;
extern QString gStCodUsua;
extern QString gStDatoLogin2;
extern QString gStCodEmpr;      // current company code as text
extern QString gStCodEmprMenu;  // the host's company code
extern qint16 gSmPosTipo;       // 1-based position of the type letter in the host's argument
extern QString gStTipoUsua;     // "C", "D" or "A"
extern QString gStDireccionIP;
extern QString gStMotor;
extern bool gBoAuditoria;
extern QString gStServidorBD;
extern QString gStBaseDatos;
extern qint32 gInLoginDato12;

// Grid colours changed since the load.
extern bool gBoColoresCambiados;
// Window of the task manager; nothing sets it.
extern quintptr gHnAdmonTareas;

// The loaded module form and its data module; empty before the first load
// and after an unload.
extern QPointer<TfrmFormaReporte> gFrmModulo;
extern QPointer<QObject> gDtmModulo;

// Closes the loaded form (its close handler runs), frees it, then frees the
// data module and clears both references; with nothing loaded it does nothing.
void LiberarModulo();
