// libZxError.so: the suite's error display, through the process's dialogs
// service.
#include <QString>

#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"
#include "platform/siblings/sibling_abi.h"

namespace {

QString messageOf(const std::exception& error) {
    // The cast picks the suite's own errors by their runtime type, as their text is already a
    // QString; what() of any other exception is read as UTF-8.
    if (const auto* own = dynamic_cast<const zx::Error*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

QString kindLine(const QString& code) {
    if (code == QLatin1String("D")) {
        return QStringLiteral("Error de base de datos");
    }
    if (code == QLatin1String("C")) {
        return QStringLiteral("Error de conversión");
    }
    if (code == QLatin1String("R")) {
        return QStringLiteral("Recursos del sistema insuficientes");
    }
    // X, G and unknown letters have no heading; the caller tests for this empty text and shows the
    // message alone.
    return {};
}

}  // namespace

extern "C" Q_DECL_EXPORT void PGnMostrarError(quintptr, const char16_t* title, const char16_t* code,
                                              qint32, const std::exception* error) {
    const QString letter = zx::comStringToQString(code);
    // error is null with code G, so it is tested before messageOf dereferences it.
    QString text = error ? messageOf(*error) : QStringLiteral("Se ha producido un error general.");
    // Code D with the message "x" gives "Error de base de datos:\nx".
    if (const QString kind = kindLine(letter); !kind.isEmpty()) {
        text = kind + QStringLiteral(":\n") + text;
    }
    // A std::exception from the dialogs service ends in the log instead of reaching the caller
    // across the C interface.
    try {
        zx::dialogs().messageBox(
            text, zx::comStringToQString(title),
            letter == QLatin1String("R") ? zx::MessageIcon::Warning : zx::MessageIcon::Error,
            zx::ButtonOk);
    } catch (const std::exception& failure) {
        qWarning("ZxError: the error could not be shown: %s", failure.what());
    }
}
