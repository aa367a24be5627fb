#pragma once

// The exports of libWNmPlinz.so, as the host menu calls them (C linkage):
//
//   quintptr ZxLoadDll(qint32 unused, then the eight texts as COM strings:
//                      protocol, login0, server, user, login2,
//                      companyAndType, condition, versionAndDate);
//   quintptr ZxLoadDllW(the same, with zero-terminated 16-bit texts);
//   void ZxUnLoadDll();
//   void getServerGuidNet(char16_t** result);   also getServerNameNet, getServerPublicT
//   void getServerGuidNetW(const char16_t** result);   and the other two
//   void CambiarAltura(qint32 Alto);
//   void CambiarTamano(qint32 Alto, qint32 Ancho);
//   void CambiarTamanoW(char16_t* Alto, char16_t* Ancho);  counted strings
//
// The load returns the form's window handle: the QWidget pointer of the form
// as an integer, which the host casts back to embed it. A start-up failure
// leaves the load as a zx::Error (the runtime is shared, so the host catches
// it by type). A COM string result releases what the variable held first; the W
// identifier functions store the address of the module's own constant copy.

#include <QtGlobal>

#include "platform/runtime/com_string.h"

// Made by the module's form unit: creates the data module and then the form,
// both owned by the application object (ownByApplication), and keeps them in
// gDtmModulo and gFrmModulo (shell/session.h). The load shows the form
// afterwards, which runs its start-up.
void CrearFormas();

extern "C" {
using ZxLoadDllFunction = quintptr (*)(qint32, char16_t*, char16_t*, char16_t*, char16_t*,
                                       char16_t*, char16_t*, char16_t*, char16_t*);
using ZxLoadDllWFunction = quintptr (*)(qint32, const char16_t*, const char16_t*, const char16_t*,
                                        const char16_t*, const char16_t*, const char16_t*,
                                        const char16_t*, const char16_t*);
using ZxUnLoadDllFunction = void (*)();
using ServerTextFunction = void (*)(char16_t** result);
using ServerTextWFunction = void (*)(const char16_t** result);
using CambiarAlturaFunction = void (*)(qint32 Alto);
using CambiarTamanoFunction = void (*)(qint32 Alto, qint32 Ancho);
using CambiarTamanoWFunction = void (*)(char16_t* Alto, char16_t* Ancho);
}
