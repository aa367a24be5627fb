#pragma once

// The C interface of the sibling libraries libZxParams.so and libZxError.so,
// shared by them, the module and the host. Texts travel as COM strings of
// the shared runtime (platform/runtime/com_string.h), so any library of the
// process may free what another one made.

#include <QtGlobal>
#include <exception>

#include "platform/runtime/com_string.h"

extern "C" {
// libZxParams.so. GetParams releases what *result held and stores a new COM
// string with the hand-over marker; SetParams replaces the marker with a
// copy of the text.
using GetParamsFunction = void (*)(char16_t** result);
using SetParamsFunction = void (*)(const char16_t* value);

// libZxError.so: shows an error in a dialog. window is the form (a QWidget
// pointer), code one letter: R out of resources, D database, C conversion,
// X any other error, G no error object (error is then null). reserved is 0.
using PGnMostrarErrorFunction = void (*)(quintptr window, const char16_t* title,
                                         const char16_t* code, qint32 reserved,
                                         const std::exception* error);
}
