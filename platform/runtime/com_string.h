#pragma once

#include <QString>
#include <cstdint>

#include "platform/runtime/export.h"

// Strings that host, module and siblings hand each other across a C ABI.
//
// COM string (BSTR): a 32-bit byte count, then the UTF-16 text, then a zero
// character; the pointer addresses the first character. A null pointer is
// the empty string.
//
// Counted string of the host runtime: in front of the first character, the
// code page (16 bits), the element size (16 bits), the reference count and
// the length in characters (32 bits each); the text ends with a zero. A
// negative reference count marks a constant that is never released.
extern "C" {
ZXRUNTIME_EXPORT char16_t* zxSysAllocString(const char16_t* text);
ZXRUNTIME_EXPORT char16_t* zxSysAllocStringLen(const char16_t* text, uint32_t length);
ZXRUNTIME_EXPORT void zxSysFreeString(char16_t* bstr);
ZXRUNTIME_EXPORT uint32_t zxSysStringLen(const char16_t* bstr);
ZXRUNTIME_EXPORT uint32_t zxSysStringByteLen(const char16_t* bstr);

ZXRUNTIME_EXPORT char16_t* zxCountedStringNew(const char16_t* text, int32_t length);
ZXRUNTIME_EXPORT void zxCountedStringAddRef(char16_t* text);
ZXRUNTIME_EXPORT void zxCountedStringRelease(char16_t* text);
ZXRUNTIME_EXPORT int32_t zxCountedStringLength(const char16_t* text);
ZXRUNTIME_EXPORT int32_t zxCountedStringRefCount(const char16_t* text);
}

namespace zx {

// The header in front of a counted string's first character.
struct CountedStringHeader {
    uint16_t codePage;  // 1200: UTF-16
    uint16_t elementSize;
    int32_t refCount;
    int32_t length;
};
static_assert(sizeof(CountedStringHeader) == 12);

inline constexpr uint16_t kUtf16CodePage = 1200;

// Raise OutOfMemoryError when the allocation fails.
ZXRUNTIME_EXPORT char16_t* allocComString(const QString& text);
ZXRUNTIME_EXPORT QString comStringToQString(const char16_t* bstr);

ZXRUNTIME_EXPORT char16_t* newCountedString(const QString& text);
ZXRUNTIME_EXPORT QString countedStringToQString(const char16_t* text);
ZXRUNTIME_EXPORT const CountedStringHeader* countedStringHeader(const char16_t* text);

// Owns one COM string and releases it.
class ZXRUNTIME_EXPORT ComString {
  public:
    ComString() = default;
    explicit ComString(const QString& text) : data_(allocComString(text)) {}
    ~ComString() { zxSysFreeString(data_); }
    ComString(ComString&& other) noexcept : data_(other.release()) {}
    ComString& operator=(ComString&& other) noexcept;
    ComString(const ComString&) = delete;
    ComString& operator=(const ComString&) = delete;

    char16_t* get() const { return data_; }
    char16_t* release();
    // Releases what it holds and takes ownership of a string from elsewhere.
    void reset(char16_t* bstr = nullptr);
    QString toQString() const { return comStringToQString(data_); }

  private:
    char16_t* data_ = nullptr;
};

// Holds one reference on a counted string for as long as it lives.
class ZXRUNTIME_EXPORT CountedString {
  public:
    CountedString() = default;
    explicit CountedString(const QString& text) : data_(newCountedString(text)) {}
    // Takes a further reference on a string that someone else owns.
    static CountedString reference(char16_t* text);
    ~CountedString() { zxCountedStringRelease(data_); }
    CountedString(const CountedString& other) : data_(other.data_) { zxCountedStringAddRef(data_); }
    CountedString& operator=(const CountedString& other);
    CountedString(CountedString&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    CountedString& operator=(CountedString&& other) noexcept;

    char16_t* get() const { return data_; }
    int32_t length() const { return zxCountedStringLength(data_); }
    QString toQString() const { return countedStringToQString(data_); }

  private:
    char16_t* data_ = nullptr;
};

}  // namespace zx
