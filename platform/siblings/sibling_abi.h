#pragma once

// The C interface of the sibling libraries libZxParams.so and libZxError.so,
// shared by them, the module and the host. Texts travel as COM strings: a
// 32-bit byte count in front of zero-terminated 16-bit characters, allocated
// with the C library's malloc so that any library of the process may free
// what another one made.

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace zx::sibling {

using Bstr = char16_t*;

inline Bstr allocBstr(const QString& text) {
    const auto bytes = quint32(text.size() * 2);
    auto* block = static_cast<char*>(std::malloc(sizeof(quint32) + bytes + 2));
    if (!block) {
        throw std::bad_alloc();
    }
    std::memcpy(block, &bytes, sizeof(quint32));
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(quint32));
    std::memcpy(chars, text.utf16(), bytes);
    chars[text.size()] = u'\0';
    return chars;
}

inline void freeBstr(Bstr text) {
    if (text) {
        std::free(reinterpret_cast<char*>(text) - sizeof(quint32));
    }
}

inline QString bstrToString(const char16_t* text) {
    if (!text) {
        return {};
    }
    quint32 bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof(quint32), sizeof(quint32));
    return QString(reinterpret_cast<const QChar*>(text), qsizetype(bytes / 2));
}

// Owns one COM string for the length of a call.
class OwnedBstr {
  public:
    explicit OwnedBstr(const QString& text) : text_(allocBstr(text)) {}
    ~OwnedBstr() { freeBstr(text_); }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    Bstr get() const { return text_; }

  private:
    Bstr text_;
};

}  // namespace zx::sibling

extern "C" {
// libZxParams.so. GetParams releases what *result held and stores a new copy
// of the hand-over marker; SetParams replaces the marker with a copy.
using GetParamsFunction = void (*)(zx::sibling::Bstr* result);
using SetParamsFunction = void (*)(const char16_t* value);

// libZxError.so: shows an error in a dialog. window is the form (a QWidget
// pointer), code one letter: R out of resources, D database, C conversion,
// X any other error, G no error object (error is then null). reserved is 0.
using PGnMostrarErrorFunction = void (*)(quintptr window, const char16_t* title,
                                         const char16_t* code, qint32 reserved,
                                         const std::exception* error);
}
