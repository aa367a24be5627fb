/*
 * Allocates, measures and frees two kinds of UTF-16 string whose bookkeeping lies in front of the
 * characters, so the pointer handed out is not the one malloc returned. The extern "C" functions
 * do the memory work and report failure as null. The zx functions on top convert from and to
 * QString and turn that null into OutOfMemoryError, while ComString and CountedString tie the
 * release to a scope. The two layouts differ, so a pointer must go back to the family that made
 * it.
 */
#include "platform/runtime/com_string.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/runtime/exceptions.h"

namespace {

// Steps back four bytes from the first character, which gives both the byte count and the address
// to free.
uint32_t* bstrPrefix(const char16_t* bstr) {
    return reinterpret_cast<uint32_t*>(const_cast<char16_t*>(bstr)) - 1;
}

// Steps back the 12 bytes of the header. The pointer must come from zxCountedStringNew or have the
// same layout in front of it, and must not be null.
zx::CountedStringHeader* headerOf(const char16_t* text) {
    return reinterpret_cast<zx::CountedStringHeader*>(const_cast<char16_t*>(text)) - 1;
}

size_t textLength(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

}  // namespace

extern "C" {

char16_t* zxSysAllocString(const char16_t* text) {
    if (!text) {
        return nullptr;
    }
    const size_t n = textLength(text);
    if (n > std::numeric_limits<uint32_t>::max() / 2) {
        return nullptr;
    }
    return zxSysAllocStringLen(text, static_cast<uint32_t>(n));
}

char16_t* zxSysAllocStringLen(const char16_t* text, uint32_t length) {
    // The limit keeps the byte count, plus the prefix and the terminator, within 32 bits.
    if (length > (std::numeric_limits<uint32_t>::max() - 8) / 2) {
        return nullptr;
    }
    const size_t bytes = size_t(length) * sizeof(char16_t);
    // For "abc" the text takes 6 bytes and the block 4 + 6 + 2 = 12; the prefix holds 6, without
    // the terminator, and the caller gets block + 4. Length 0 still gives a real block, not null.
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + bytes + 2));
    if (!block) {
        return nullptr;
    }
    const auto count = static_cast<uint32_t>(bytes);
    std::memcpy(block, &count, sizeof count);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(uint32_t));
    // A null text asks for a zeroed buffer of that length, for the caller to fill.
    if (text) {
        std::memcpy(chars, text, bytes);
    } else {
        std::memset(chars, 0, bytes);
    }
    chars[length] = 0;
    return chars;
}

void zxSysFreeString(char16_t* bstr) {
    if (bstr) {
        std::free(bstrPrefix(bstr));
    }
}

uint32_t zxSysStringByteLen(const char16_t* bstr) {
    return bstr ? *bstrPrefix(bstr) : 0;
}

uint32_t zxSysStringLen(const char16_t* bstr) {
    return zxSysStringByteLen(bstr) / sizeof(char16_t);
}

char16_t* zxCountedStringNew(const char16_t* text, int32_t length) {
    if (length <= 0) {
        return nullptr;  // the runtime's empty string is the null pointer
    }
    const size_t bytes = size_t(length) * sizeof(char16_t);
    auto* block =
        static_cast<unsigned char*>(std::malloc(sizeof(zx::CountedStringHeader) + bytes + 2));
    if (!block) {
        return nullptr;
    }
    auto* header = reinterpret_cast<zx::CountedStringHeader*>(block);
    *header = {zx::kUtf16CodePage, sizeof(char16_t), 1, length};
    auto* chars = reinterpret_cast<char16_t*>(header + 1);
    if (text) {
        std::memcpy(chars, text, bytes);
    } else {
        std::memset(chars, 0, bytes);
    }
    chars[length] = 0;
    return chars;
}

void zxCountedStringAddRef(char16_t* text) {
    // A negative count marks a constant, whose header must stay unwritten.
    if (text && headerOf(text)->refCount >= 0) {
        __atomic_add_fetch(&headerOf(text)->refCount, 1, __ATOMIC_RELAXED);
    }
}

void zxCountedStringRelease(char16_t* text) {
    if (!text || headerOf(text)->refCount < 0) {
        return;
    }
    // Release and acquire order make what other holders did to the text visible to the thread that
    // drops the last reference, before it frees the block.
    if (__atomic_sub_fetch(&headerOf(text)->refCount, 1, __ATOMIC_ACQ_REL) == 0) {
        std::free(headerOf(text));
    }
}

int32_t zxCountedStringLength(const char16_t* text) {
    return text ? headerOf(text)->length : 0;
}

int32_t zxCountedStringRefCount(const char16_t* text) {
    return text ? __atomic_load_n(&headerOf(text)->refCount, __ATOMIC_RELAXED) : 0;
}

}  // extern "C"

namespace zx {

char16_t* allocComString(const QString& text) {
    char16_t* out = zxSysAllocStringLen(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<uint32_t>(text.size()));
    if (!out) {
        throw OutOfMemoryError();
    }
    return out;
}

QString comStringToQString(const char16_t* bstr) {
    if (!bstr) {
        return {};
    }
    return QString(reinterpret_cast<const QChar*>(bstr), zxSysStringLen(bstr));
}

char16_t* newCountedString(const QString& text) {
    // Must come before the allocation: zxCountedStringNew returns null for an empty text too,
    // which the check below would take for a failure.
    if (text.isEmpty()) {
        return nullptr;
    }
    if (text.size() > std::numeric_limits<int32_t>::max() / 2) {
        throw OutOfMemoryError();
    }
    char16_t* out = zxCountedStringNew(reinterpret_cast<const char16_t*>(text.utf16()),
                                       static_cast<int32_t>(text.size()));
    if (!out) {
        throw OutOfMemoryError();
    }
    return out;
}

QString countedStringToQString(const char16_t* text) {
    if (!text) {
        return {};
    }
    return QString(reinterpret_cast<const QChar*>(text), zxCountedStringLength(text));
}

const CountedStringHeader* countedStringHeader(const char16_t* text) {
    return text ? headerOf(text) : nullptr;
}

ComString& ComString::operator=(ComString&& other) noexcept {
    if (this != &other) {
        reset(other.release());
    }
    return *this;
}

char16_t* ComString::release() {
    char16_t* out = data_;
    data_ = nullptr;
    return out;
}

void ComString::reset(char16_t* bstr) {
    // Handing back the string already held must not free it.
    if (bstr != data_) {
        zxSysFreeString(data_);
        data_ = bstr;
    }
}

CountedString CountedString::reference(char16_t* text) {
    CountedString out;
    out.data_ = text;
    zxCountedStringAddRef(text);
    return out;
}

CountedString& CountedString::operator=(const CountedString& other) {
    if (this != &other) {
        // The new reference is taken first: if both objects hold the same text, releasing first
        // could free it while it is still needed.
        zxCountedStringAddRef(other.data_);
        zxCountedStringRelease(data_);
        data_ = other.data_;
    }
    return *this;
}

CountedString& CountedString::operator=(CountedString&& other) noexcept {
    if (this != &other) {
        zxCountedStringRelease(data_);
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

}  // namespace zx
