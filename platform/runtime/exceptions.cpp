/*
 * Builds the exception objects, each carrying a message, a kind and a UTF-8 copy of the text for
 * what(). Derived classes fix the kind, and className maps it to the name shown to users.
 */
#include "platform/runtime/exceptions.h"

namespace zx {

Error::Error(QString message, ErrorKind kind)
    : message_(std::move(message)), kind_(kind), utf8_(message_.toStdString()) {}

QString Error::className() const {
    switch (kind_) {
        case ErrorKind::General:
            return QStringLiteral("Exception");
        case ErrorKind::Conversion:
            return QStringLiteral("EConvertError");
        case ErrorKind::Database:
            return QStringLiteral("EDatabaseError");
        case ErrorKind::OutOfMemory:
            return QStringLiteral("EOutOfMemory");
        case ErrorKind::OutOfResources:
            return QStringLiteral("EOutOfResources");
        case ErrorKind::Variant:
            return QStringLiteral("EVariantError");
    }
    // Covers a value outside the enumeration.
    return QStringLiteral("Exception");
}

OutOfMemoryError::OutOfMemoryError()
    : Error(QStringLiteral("Memoria insuficiente para completar la operación."),
            ErrorKind::OutOfMemory) {}

// Lets a derived class keep its own kind and still be caught as OutOfMemoryError.
OutOfMemoryError::OutOfMemoryError(QString message, ErrorKind kind)
    : Error(std::move(message), kind) {}

OutOfResourcesError::OutOfResourcesError(QString message)
    : OutOfMemoryError(message.isEmpty()
                           ? QStringLiteral("Recursos del sistema insuficientes para completar "
                                            "la operación.")
                           : std::move(message),
                       ErrorKind::OutOfResources) {}

}  // namespace zx
