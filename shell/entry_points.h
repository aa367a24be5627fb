#pragma once

// The exports of libWNmPlinz.so, as the host menu calls them (C linkage):
//
//   quintptr ZxLoadDll(qint32 unused, Bstr protocol, Bstr login0, Bstr server,
//                      Bstr user, Bstr login2, Bstr companyAndType,
//                      Bstr condition, Bstr versionAndDate);
//   quintptr ZxLoadDllW(the same, with zero-terminated 16-bit texts);
//   void ZxUnLoadDll();
//   void getServerGuidNet(Bstr* result);   also getServerNameNet, getServerPublicT
//   void getServerGuidNetW(const char16_t** result);   and the other two
//   void CambiarAltura(qint32 Alto);
//   void CambiarTamano(qint32 Alto, qint32 Ancho);
//   void CambiarTamanoW(const char16_t* Alto, const char16_t* Ancho);  counted strings
//
// The load returns the form's window handle: the QWidget pointer of the form
// as an integer, which the host casts back to embed it. A start-up failure
// leaves the load as a zx::Error (the runtime is shared, so the host catches
// it by type). A Bstr result releases what the variable held first; the W
// identifier functions store the address of the module's own constant copy.

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>

#include "platform/siblings/sibling_abi.h"

// Made by the module's form unit: creates the data module and then the form,
// both owned by the application object (ownByApplication), and keeps them in
// gDtmModulo and gFrmModulo (shell/session.h). The load shows the form
// afterwards, which runs its start-up.
void CrearFormas();

// The host runtime's reference-counted string: the pointer addresses the
// first character; in front of it lie the code page, the element size, the
// reference count and the length in characters. A reference count of -1
// marks a constant that is never freed.
namespace zx::counted {

struct Header {
    quint16 codePage;
    quint16 elementSize;
    qint32 refCount;
    qint32 length;
};

inline Header* headerOf(const char16_t* text) {
    return reinterpret_cast<Header*>(reinterpret_cast<char*>(const_cast<char16_t*>(text)) -
                                     sizeof(Header));
}

// A new string with one reference, held by the caller.
inline char16_t* make(const QString& text) {
    auto* block = static_cast<char*>(std::malloc(sizeof(Header) + 2 * (text.size() + 1)));
    if (!block) {
        throw std::bad_alloc();
    }
    auto* header = reinterpret_cast<Header*>(block);
    header->codePage = 1200;  // UTF-16
    header->elementSize = 2;
    header->refCount = 1;
    header->length = qint32(text.size());
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(Header));
    std::memcpy(chars, text.utf16(), 2 * text.size());
    chars[text.size()] = u'\0';
    return chars;
}

inline void addRef(const char16_t* text) {
    if (text && headerOf(text)->refCount >= 0) {
        ++headerOf(text)->refCount;
    }
}

// Drops one reference and frees the string with the last one.
inline void release(const char16_t* text) {
    if (!text || headerOf(text)->refCount < 0) {
        return;
    }
    if (--headerOf(text)->refCount == 0) {
        std::free(headerOf(text));
    }
}

inline QString toQString(const char16_t* text) {
    if (!text) {
        return {};  // the runtime's empty string is a null pointer
    }
    return QString(reinterpret_cast<const QChar*>(text), headerOf(text)->length);
}

}  // namespace zx::counted

extern "C" {
using ZxLoadDllFunction = quintptr (*)(qint32, zx::sibling::Bstr, zx::sibling::Bstr,
                                       zx::sibling::Bstr, zx::sibling::Bstr, zx::sibling::Bstr,
                                       zx::sibling::Bstr, zx::sibling::Bstr, zx::sibling::Bstr);
using ZxLoadDllWFunction = quintptr (*)(qint32, const char16_t*, const char16_t*, const char16_t*,
                                        const char16_t*, const char16_t*, const char16_t*,
                                        const char16_t*, const char16_t*);
using ZxUnLoadDllFunction = void (*)();
using ServerTextFunction = void (*)(zx::sibling::Bstr* result);
using ServerTextWFunction = void (*)(const char16_t** result);
using CambiarAlturaFunction = void (*)(qint32 Alto);
using CambiarTamanoFunction = void (*)(qint32 Alto, qint32 Ancho);
using CambiarTamanoWFunction = void (*)(const char16_t* Alto, const char16_t* Ancho);
}
