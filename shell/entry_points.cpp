// The exports of the module library.
#include "shell/entry_points.h"

#include "platform/runtime/format_settings.h"
#include "shell/base_report_form.h"
#include "shell/condition_parser.h"
#include "shell/session.h"

namespace {

// The module's constant copies, handed out by the W identifier functions.
const char16_t kServerGuidNet[] = u"{1698A059-A84B-4108-B31F-8D5F2BA04AAF}";
const char16_t kServerNameNet[] = u"WNmPlinzBD.WNmPlinz";
const char16_t kPublicToken[] = u"5c1e09d4b7f3a862";

// Reads up to the terminating zero, so callers must pass zero-terminated text; null becomes an
// empty string.
QString text(const char16_t* value) {
    return value ? QString::fromUtf16(value) : QString();
}

// Common body of both load exports. It fills the session globals before the form is created and
// shown, since the start-up works from them. There is no try block, so a start-up failure leaves
// through the export to the host.
quintptr load(const QString& protocolo, const QString& datoLogin0, const QString& servidor,
              const QString& usuario, const QString& login2, const QString& permisos,
              const QString& condicion, const QString& versionFecha) {
    gStServidorApp = servidor;
    gStArgUsuario = usuario;
    gStArgLogin2 = login2;
    gStPermisos = permisos;
    gStCondicion = condicion;
    gStDatoLogin0 = datoLogin0;
    if (!gStCondicion.trimmed().isEmpty()) {
        // Rewrites gStCondicion in place: afterwards it holds just the AND token, or nothing, and
        // the parameters are in gSlParametros.
        ParsearCondicion(gStCondicion, gSlParametros);
    }
    gStProtocolo = protocolo;
    gStServerGUID = QStringLiteral("{D1C703B7-6F8F-401E-81A5-8A01B16B21B8}");
    gStServerName = QStringLiteral("WNmPlinz.WNmPlinzDmr");
    gStServerGUIDNet = QString::fromUtf16(kServerGuidNet);
    gStServerNameNet = QString::fromUtf16(kServerNameNet);
    gStPublicToken = QString::fromUtf16(kPublicToken);
    // Without a ";" the whole text is the version and the date stays empty;
    // a second ";" belongs to the date.
    const int separator = int(versionFecha.indexOf(QLatin1Char(';')));
    // For "a;b;c" the version is "a" and the date "b;c".
    gStCliVersion = separator < 0 ? versionFecha : versionFecha.left(separator);
    gStCliDate = separator < 0 ? QString() : versionFecha.mid(separator + 1);
    CrearFormas();
    TfrmFormaReporte* form = gFrmModulo;
    if (!form) {
        // Zero tells the host that there is no form.
        return 0;
    }
    form->Show();
    // The number is the address of the QWidget part, so the host has to turn it back into a
    // QWidget pointer and no other type; it is not a native window handle.
    return quintptr(static_cast<QWidget*>(form));
}

// Gives the host a COM string of its own, which it must free. The string already in the variable
// is released first, so the host has to initialise the variable before the call.
void copyOut(char16_t** result, const char16_t* value) {
    if (!result) {
        return;
    }
    zxSysFreeString(*result);
    *result = zx::allocComString(QString::fromUtf16(value));
}

}  // namespace

extern "C" {

Q_DECL_EXPORT quintptr ZxLoadDll(qint32, char16_t* protocolo, char16_t* dato0, char16_t* servidor,
                                 char16_t* usuario, char16_t* login2, char16_t* permisos,
                                 char16_t* condicion, char16_t* version) {
    // This local lambda hides the text function above: here the arguments are read as COM strings,
    // while ZxLoadDllW takes plain zero-terminated ones. The leading integer is ignored in both.
    const auto text = [](const char16_t* value) { return zx::comStringToQString(value); };
    return load(text(protocolo), text(dato0), text(servidor), text(usuario), text(login2),
                text(permisos), text(condicion), text(version));
}

Q_DECL_EXPORT quintptr ZxLoadDllW(qint32, const char16_t* protocolo, const char16_t* dato0,
                                  const char16_t* servidor, const char16_t* usuario,
                                  const char16_t* login2, const char16_t* permisos,
                                  const char16_t* condicion, const char16_t* version) {
    return load(text(protocolo), text(dato0), text(servidor), text(usuario), text(login2),
                text(permisos), text(condicion), text(version));
}

Q_DECL_EXPORT void ZxUnLoadDll() {
    LiberarModulo();
}

Q_DECL_EXPORT void getServerGuidNet(char16_t** result) {
    copyOut(result, kServerGuidNet);
}
Q_DECL_EXPORT void getServerNameNet(char16_t** result) {
    copyOut(result, kServerNameNet);
}
Q_DECL_EXPORT void getServerPublicT(char16_t** result) {
    copyOut(result, kPublicToken);
}

// The W variants hand out the address of the constant itself: the host must not free it, nor use
// it once the library is unloaded.
Q_DECL_EXPORT void getServerGuidNetW(const char16_t** result) {
    if (result) {
        *result = kServerGuidNet;
    }
}
Q_DECL_EXPORT void getServerNameNetW(const char16_t** result) {
    if (result) {
        *result = kServerNameNet;
    }
}
Q_DECL_EXPORT void getServerPublicTW(const char16_t** result) {
    if (result) {
        *result = kPublicToken;
    }
}

Q_DECL_EXPORT void CambiarAltura(qint32 Alto) {
    // Without a form the call does nothing, so the host may send sizes before loading.
    if (TfrmFormaReporte* form = gFrmModulo) {
        form->CambiarAltura(Alto);
    }
}

Q_DECL_EXPORT void CambiarTamano(qint32 Alto, qint32 Ancho) {
    if (TfrmFormaReporte* form = gFrmModulo) {
        form->CambiarTamano(Alto, Ancho);
    }
}

Q_DECL_EXPORT void CambiarTamanoW(char16_t* Alto, char16_t* Ancho) {
    // A reference on each text for the length of the call.
    const zx::CountedString alto = zx::CountedString::reference(Alto);
    const zx::CountedString ancho = zx::CountedString::reference(Ancho);
    // Both texts are converted before the resize, so a conversion that throws leaves the form's
    // size untouched.
    const int altoValue = zx::textToInt(alto.toQString());
    const int anchoValue = zx::textToInt(ancho.toQString());
    // Goes through the integer export, which holds the check for a missing form.
    CambiarTamano(altoValue, anchoValue);
}

}  // extern "C"
