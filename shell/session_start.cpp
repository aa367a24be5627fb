// The base form's start-up: connection, login, checks and company list.
#include <QList>

#include "platform/runtime/application.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"
#include "platform/runtime/station.h"
#include "shell/application_owner.h"
#include "shell/base_report_form.h"
#include "shell/comma_text.h"

namespace {

// Login answer codes.
constexpr int kLoginFailed = 1;
// Accepted only when LeerMarcadores yields at least one non-empty text; with both empty the
// start-up throws.
constexpr int kNeedsHandOver = 2;

// Reads the login answer with a bounds check, so an answer that is too short ends in an exception.
// The reference points into the array and is valid only while that array lives.
const zx::Value& element(const QList<zx::Value>& array, int index) {
    if (index < 0 || index >= array.size()) {
        throw zx::VariantError(QStringLiteral("Variant or safe array index out of bounds"));
    }
    return array.at(index);
}

QString eightBitText(const zx::Value& value) {
    return zx::toEightBitText(value.toText());
}

// The exception stops the caller: a station without an address ends FormCreate here, and a company
// code without a matching name ends LlenarEmpresas.
QString listEntry(const QStringList& list, int index) {
    if (index < 0 || index >= list.size()) {
        throw zx::Error(QStringLiteral("List index out of bounds (%1)").arg(index));
    }
    return list.at(index);
}

// A date with an optional time of day ("27/11/2019 10:00:00"), read with the
// current short date format; false when it is no date.
bool readDateAndTime(const QString& text, zx::DateTime& out) {
    const QString trimmed = text.trimmed();
    // With "27/11/2019 10:00:00" the blank is at 10: the ten characters before it are the date,
    // the rest is the time. Without a blank the whole text is the date and the time stays 0.
    const int blank = int(trimmed.indexOf(QLatin1Char(' ')));
    zx::DateTime date;
    if (!zx::tryTextToDate(blank < 0 ? trimmed : trimmed.left(blank), date)) {
        return false;
    }
    double time = 0.0;
    if (blank >= 0) {
        const QStringList parts = trimmed.mid(blank + 1).trimmed().split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.size() > 3) {
            return false;
        }
        // Seconds stay 0 when the text has only hours and minutes, as in "10:30".
        int values[3] = {0, 0, 0};
        for (int i = 0; i < parts.size(); ++i) {
            bool ok = false;
            values[i] = parts.at(i).toInt(&ok);
            if (!ok) {
                return false;
            }
        }
        if (values[0] > 23 || values[1] > 59 || values[2] > 59) {
            return false;
        }
        time = zx::DateTime::encodeTime(values[0], values[1], values[2]).days();
    }
    // Reached only when both parts were read, so a caller's value is untouched on false.
    out = zx::DateTime(date.days() + time);
    return true;
}

}  // namespace

// Runs the start-up in a fixed order: session values, connection, login, access checks, company
// list, then the date format, grid and menu. Later steps read globals that earlier ones set, so
// moving a step can make it work with values of the previous load. Failures of the login call
// itself are thrown, while refusals show a message and return.
void TfrmFormaReporte::FormCreate(QObject*) {
    auto& app = zx::application();
    app.setTitle(NotasVarsil->TituloForma);
    gStDireccionIP = listEntry(ObtenerDireccionesIP(), 0);
    DBQbe1->setFlat(false);
    PersonalizarComponentes();
    PrepararSesion();
    AsignarEventosAplicacion();
    // Must follow PrepararSesion, which gives the connection its computer and server identifiers.
    DCOMCnction->setConnected(true);
    // Through the bridge the connection has no computer name, so the protocol and the application
    // server are handed over by this call, before the login needs them.
    if (gStProtocolo != QLatin1String("DCOM")) {
        QList<zx::Value> bridgeArgs{zx::Value(gStProtocolo), zx::Value(gStServidorApp)};
        DCOMCnction->callAppServer(QStringLiteral("Set_Appserver"), bridgeArgs);
    }

    // The server receives these by position, so their order is part of the call.
    const QList<zx::Value> login{zx::Value(gStDatoLogin0),
                                 zx::Value(gStCodUsua),
                                 zx::Value(gStDatoLogin2),
                                 zx::Value(gStTipoUsua),
                                 zx::Value(zx::textToInt(gStCodEmpr)),
                                 zx::Value(gStNomProg),
                                 zx::Value(gStDireccionIP),
                                 zx::Value(gStProtocolo)};
    // Slot 0 goes in. After the call slot 1 is read as the result array and slot 2 as the error
    // text.
    QList<zx::Value> args{zx::Value(login), zx::Value(QList<zx::Value>{}), zx::Value(QString())};
    const int answer = DCOMCnction->callAppServer(QStringLiteral("ProgramLogin"), args).toInt();
    if (answer == kLoginFailed) {
        throw zx::Error(QStringLiteral("Error al iniciar sesión: ") + args.value(2).toText());
    }
    // An answer that is no array becomes an empty list, and the first element() call below then
    // throws.
    const QList<zx::Value> result =
        args.value(1).isArray() ? args.value(1).toArray() : QList<zx::Value>{};

    ObtenerNombreMaquina();
    QString marcador1;
    QString marcador2;
    LeerMarcadores(marcador1, marcador2);
    if (answer == kNeedsHandOver && marcador1.isEmpty() && marcador2.isEmpty()) {
        throw zx::Error(QStringLiteral(
            "No ha ejecutado el programa a través del Menú VARSIL RHQ o el tiempo de sesión ha "
            "sido superado."));
    }

    // Elements 3 to 5 are read before the call, so an answer with fewer than six elements throws
    // before any access check.
    if (!ValidarAcceso(eightBitText(element(result, 3)), element(result, 4).toBool(),
                       element(result, 5).toBool())) {
        app.terminate();
        return;
    }
    app.setTitle(NotasVarsil->TituloForma);
    gStMotor = element(result, 0).toText();
    // Replaces the host's argument with the server's permission string. ValidarPermisos reads that
    // string at gSmPosTipo, a position still taken from the host's argument in PrepararSesion.
    gStPermisos = element(result, 11).toText();
    ValidarPermisos();
    ConectarComponentes();

    // Unlike a refusal by ValidarAcceso, this return does not terminate the application; the
    // company list, date format, grid and menu are simply not set up.
    if (!element(result, 6).toBool()) {
        zx::dialogs().messageBox(
            QStringLiteral("El Usuario \"") + gStCodUsua +
                QStringLiteral("\" no tiene permisos para la(s) empresa(s) del sistema."),
            app.title(), zx::MessageIcon::Error, zx::ButtonOk);
        return;
    }
    LlenarEmpresas(parseCommaText(eightBitText(element(result, 7))),
                   parseCommaText(eightBitText(element(result, 8))));
    if (cmbEmpresa->Codigos.isEmpty()) {
        // No entry can be chosen, so there is no company to work with.
        zx::dialogs().messageBox(
            QStringLiteral("El Usuario \"") + gStCodUsua +
                QStringLiteral("\" no tiene permisos para la(s) empresa(s) del sistema."),
            app.title(), zx::MessageIcon::Error, zx::ButtonOk);
        return;
    }
    // The company and the date format must be in place before InicializarSeleccion, which runs the
    // combo's change handler and opens the grid's dataset.
    SeleccionarEmpresa();
    AplicarFormatoFecha(eightBitText(element(result, 13)));
    InicializarSeleccion();
    AgregarOpcionesMenu();
    ActualizarIconoNotas();
    gStSvrVersion = element(result, 9).toText();
    gStSvrDate = element(result, 10).toText();
    gInLoginDato12 = element(result, 12).toInt();
    // Has to come before MostrarInfoBD, which picks the panel colour by gBoTraza.
    readOptionalLoginElements(result);
    MostrarInfoBD(element(result, 0).toText(), element(result, 1).toText(),
                  element(result, 2).toText());
}

// Accepts answers of different lengths. With 15 elements the upper bound is 14, so the thread
// count is read and gBoTraza keeps its value; with 14 elements neither is read.
void TfrmFormaReporte::readOptionalLoginElements(const QList<zx::Value>& result) {
    const int upperBound = int(result.size()) - 1;
    if (upperBound >= 14) {
        gSmCantHilos = result.at(14).toInt16();
    }
    // At least one thread, also when the server sends no count.
    if (gSmCantHilos == 0) {
        gSmCantHilos = 1;
    }
    if (upperBound >= 15) {
        gBoTraza = result.at(15).toBool();
    }
}

QStringList TfrmFormaReporte::ObtenerDireccionesIP() {
    return zx::stationIPv4Addresses();
}

// Turns the host's arguments into session values and connection settings. The user code,
// gStDatoLogin2 and the company code are cleared first because the globals outlive an unload: an
// argument that is now empty must not leave the previous value behind.
void TfrmFormaReporte::PrepararSesion() {
    gStUsuarioWindows = zx::userName();
    gStCodUsua.clear();
    gStDatoLogin2.clear();
    gStCodEmpr.clear();
    if (!gStArgUsuario.isEmpty()) {
        gStCodUsua = gStArgUsuario;
        pnlUsuario->setCaption(gStUsuarioWindows + QLatin1Char(':') + gStCodUsua);
        NotasVarsil->Usuario = gStCodUsua;
    }
    if (!gStArgLogin2.isEmpty()) {
        gStDatoLogin2 = gStArgLogin2;
    }
    if (!gStPermisos.isEmpty()) {
        // Splits the argument at its type letter. "012D" gives position 3, so gSmPosTipo is 4, the
        // company code "012" and the type "D". The whole text is searched for C first, then for D,
        // then for A, in upper case only.
        int position = int(gStPermisos.indexOf(QLatin1Char('C')));
        if (position < 0) {
            position = int(gStPermisos.indexOf(QLatin1Char('D')));
        }
        if (position < 0) {
            position = int(gStPermisos.indexOf(QLatin1Char('A')));
        }
        if (position < 0) {
            throw zx::Error(QStringLiteral("Tipo de Usuario Invalido"));
        }
        gSmPosTipo = qint16(position + 1);
        gStCodEmpr = gStPermisos.left(position);
        gStCodEmprMenu = gStCodEmpr;
        gStTipoUsua = gStPermisos.mid(position, 1);
    }
    DCOMCnction->ComputerName = gStServidorApp;
    DCOMCnction->ServerGUID = gStServerGUID;
    DCOMCnction->ServerName = gStServerName;
    // Emptied for the direct connection; the branch below fills them again for the bridge.
    DCOMCnction->SServerGUID.clear();
    DCOMCnction->SServerName.clear();
    DCOMCnction->PublicKeyToken.clear();
    if (gStProtocolo != QLatin1String("DCOM")) {
        // The bridge runs on the station and reaches the server itself.
        DCOMCnction->ComputerName.clear();
        DCOMCnction->ServerGUID = gStServerGUIDNet;
        DCOMCnction->ServerName = gStServerNameNet;
        DCOMCnction->SServerGUID = gStServerGUIDNet;
        DCOMCnction->SServerName = gStServerNameNet;
        DCOMCnction->PublicKeyToken = gStPublicToken;
    }
}

// The handlers capture this form, so they must not be called once it is freed. The owner reference
// records which form installed them.
void TfrmFormaReporte::AsignarEventosAplicacion() {
    auto& app = zx::application();
    app.setOnHint([this] { MostrarAyuda(); });
    app.setOnException([this](const std::exception& error) { AppException(this, &error); });
    applicationEventsOwner() = this;
}

// The name is cut to 49 characters, one less than gWrTamano. gStMachine points into the local
// buffer only during this method and is reset to null before the buffer goes away.
void TfrmFormaReporte::ObtenerNombreMaquina() {
    gWrTamano = 50;
    std::u16string buffer(gWrTamano, u'\0');
    gStMachine = buffer.data();
    gStMaquina = zx::computerName().left(int(gWrTamano) - 1);
    gStMachine = nullptr;
}

// A missing user is refused before the blocked flag is looked at. The message from the server is
// shown only when access is blocked.
bool TfrmFormaReporte::ValidarAcceso(const QString& mensaje, bool bloqueado, bool) {
    if (gStCodUsua.isEmpty()) {
        zx::dialogs().messageBox(QStringLiteral("VarsiL\rNo Existe Usuario de Conexión a VarsiL!!"),
                                 QStringLiteral("Error"), zx::MessageIcon::Error, zx::ButtonOk);
        return false;
    }
    if (!bloqueado) {
        return true;
    }
    const QString titulo = NotasVarsil->TituloForma;
    try {
        zx::dialogs().messageBox(QStringLiteral("VarsiL\r") + mensaje, titulo,
                                 zx::MessageIcon::Error, zx::ButtonOk);
    } catch (const std::exception&) {
        // Shown when displaying the server's text throws, so that the user still learns of the
        // refusal; the result is false either way.
        zx::dialogs().messageBox(
            QStringLiteral("VarsiL\rVerifique Permisos de Usuarios y Empresas. Bloqueado Acceso!"),
            titulo, zx::MessageIcon::Error, zx::ButtonOk);
    }
    return false;
}

// Decides by two letters of the permission string: the type at the 1-based position p, and the
// access letter five places further on. With p = 3 in "12CNNNNS" they are index 2, "C", and index
// 7, "S", so access is granted. Type A also turns on auditing, D needs no access letter, and C
// needs the "S".
void TfrmFormaReporte::ValidarPermisos() {
    gBoAuditoria = false;
    bool permitido = false;
    if (!gStCodUsua.isEmpty()) {
        const int p = gSmPosTipo;
        // Both reads are bounded, since the server's string may be shorter than the host's
        // position suggests. A null character matches no letter and so leads to refusal.
        const QChar tipo = p >= 1 && p <= gStPermisos.size() ? gStPermisos.at(p - 1) : QChar();
        const QChar acceso =
            p + 5 >= 1 && p + 5 <= gStPermisos.size() ? gStPermisos.at(p + 4) : QChar();
        if (tipo == QLatin1Char('A')) {
            gBoAuditoria = true;
            permitido = true;
        } else if (tipo == QLatin1Char('D')) {
            permitido = true;
        } else if (tipo == QLatin1Char('C') && acceso == QLatin1Char('S')) {
            permitido = true;
        }
    }
    if (!permitido) {
        zx::dialogs().messageBox(
            QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa"),
            zx::application().title(), zx::MessageIcon::None, zx::ButtonOk);
        // Only requests the end of the application; control returns to the caller.
        zx::application().terminate();
    }
}

// Keeps codes and names in step: an item's index in the combo is also the index of its code, which
// SeleccionarEmpresa relies on. Surplus names are ignored.
void TfrmFormaReporte::LlenarEmpresas(const QStringList& codigos, const QStringList& nombres) {
    cmbEmpresa->Codigos.clear();
    cmbEmpresa->clear();
    for (int i = 0; i < codigos.size(); ++i) {
        cmbEmpresa->Codigos << codigos.at(i);
        cmbEmpresa->addItem(listEntry(nombres, i));
    }
}

// Codes are compared as text, so "1" does not find "01"; an unknown code falls back to the first
// company. The list must not be empty, which FormCreate checks beforehand, or listEntry throws.
// The application's tag then carries the chosen code as a number.
void TfrmFormaReporte::SeleccionarEmpresa() {
    int index = int(cmbEmpresa->Codigos.indexOf(gStCodEmpr));
    if (index < 0) {
        index = 0;
    }
    cmbEmpresa->setItemIndex(index);
    zx::application().setTag(zx::textToInt(listEntry(cmbEmpresa->Codigos, index)));
}

void TfrmFormaReporte::AplicarFormatoFecha(const QString& formato) {
    zx::DateTime clientDate;
    // Read before the format changes, because the host's date is parsed with the short date format
    // still in force. A date of 0 days counts as no date, and gStCliDate then stays as it came.
    const bool hasDate = readDateAndTime(gStCliDate, clientDate) && clientDate.days() != 0.0;
    auto& app = zx::application();
    app.formatSettings().shortDateFormat = formato;
    app.setUpdateFormatSettings(false);
    DBQbe1->FormatoFecha = formato;
    if (hasDate) {
        gStCliDate = zx::dateTimeToText(clientDate);
    }
    for (QObject* component : applicationComponents()) {
        if (auto* qbe = qobject_cast<zx::TWSDBQbe*>(component)) {
            qbe->FormatoFecha = formato;
        }
        // findChildren does not return the object itself, hence the separate cast above.
        for (auto* qbe : component->findChildren<zx::TWSDBQbe*>()) {
            qbe->FormatoFecha = formato;
        }
    }
}

void TfrmFormaReporte::InicializarSeleccion() {
    DBQbe1->Inicializar(gBoAuditoria);
    if (cmbEmpresa->OnChange) {
        // Called by hand with the combo as sender, so the company set at start-up goes through the
        // same handler as a later change.
        cmbEmpresa->OnChange(cmbEmpresa);
    }
    PrepararGrilla();
}

void TfrmFormaReporte::PrepararGrilla() {
    // A dataset that is already active, for example opened by the change handler, is left alone.
    if (zx::Dataset* dataset = DtsFrm->dataSet(); dataset && !dataset->active()) {
        dataset->open();
    }
    // The flag comes from ValidarPermisos. Each call adds the columns again, so this belongs to a
    // single run per form.
    if (gBoAuditoria) {
        DBGFrm->addColumn(QStringLiteral("act_usua"));
        DBGFrm->addColumn(QStringLiteral("act_hora"));
        DBGFrm->addColumn(QStringLiteral("act_esta"));
    }
    zx::application().setCursor(zx::Cursor::Default);
}

void TfrmFormaReporte::AgregarOpcionesMenu() {
    // The module carries no "AYUDA" cursor, so slot 5 stays empty.
    zx::application().setCursor(zx::Cursor::Default);
    pnlPrograma->setCaption(gStNomProg);
    // The form is the parent of both actions and frees them with itself. Their handlers run inside
    // guard() because Qt does not support exceptions that leave a slot.
    auto* tareas = new QAction(QStringLiteral("Administrador de Tareas"), this);
    tareas->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
    connect(tareas, &QAction::triggered, this,
            [this, tareas] { zx::application().guard([&] { MostrarAdmonTareas(tareas); }); });
    Exportar1->addAction(tareas);
    auto* qbe = new QAction(QStringLiteral("QBE"), this);
    qbe->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(qbe, &QAction::triggered, this,
            [this, qbe] { zx::application().guard([&] { ActivarQBE(qbe); }); });
    Exportar1->addAction(qbe);
}

// For "ORA" the base text is shown under Servidor and Base stays blank, yet the two globals
// receive the arguments unchanged. An engine not named here leaves the panel's colour as it was.
void TfrmFormaReporte::MostrarInfoBD(const QString& motor, const QString& base,
                                     const QString& servidor) {
    QString line = QStringLiteral("    Motor :") + motor;
    if (motor != QLatin1String("ORA")) {
        line += QStringLiteral("  Base : ") + base + QStringLiteral("  Servidor : ") + servidor;
    } else {
        line += QStringLiteral("  Base : ") + QStringLiteral("  Servidor : ") + base;
    }
    line += QStringLiteral("     Protocolo: ") + gStProtocolo;
    gStServidorBD = servidor;
    gStBaseDatos = base;
    if (motor == QLatin1String("ORA")) {
        pnlMotor->setColor(0x0000FF);
    } else if (motor == QLatin1String("MSSQL")) {
        pnlMotor->setColor(0xFF0000);
    } else if (motor == QLatin1String("PG")) {
        pnlMotor->setColor(0x008000);
    }
    // Comes last so that the trace colour wins over the engine's.
    if (gBoTraza) {
        pnlMotor->setColor(0x06FFFF);
    }
    InfoBde->setText(line);
}
