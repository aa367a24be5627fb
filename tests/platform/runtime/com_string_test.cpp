/*
 * Checks the memory layout and ownership of two UTF-16 string types. ComString keeps a byte count
 * in front of its text, CountedString a twelve-byte header with a reference count. The tests read
 * that memory through the raw pointer, then move, copy and release the handles to see when the
 * count changes. Both layout tests run over the same list of texts.
 */
#include "platform/runtime/com_string.h"

#include <gtest/gtest.h>
#include <cstring>

#include "tests/platform/runtime/qstring_printer.h"

namespace zx {
namespace {

// The null QString, the surrogate pair and the embedded zero are the edge cases. The last text has
// length 3, so a length found by searching for the terminator would wrongly give 1.
const QString kTexts[] = {QString(),
                          QStringLiteral("600"),
                          QStringLiteral("Desprendible de Nómina"),
                          QStringLiteral("{1698A059-A84B-4108-B31F-8D5F2BA04AAF}"),
                          QStringLiteral("x😀y"),
                          QString(QStringLiteral("a\0b"))};

TEST(ComString, HasTheByteCountInFrontAndAZeroAtTheEnd) {
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        ComString bstr(text);
        // Empty text still gets an allocation here, whereas CountedString represents it as a null
        // pointer.
        ASSERT_NE(bstr.get(), nullptr);
        uint32_t bytes = 0;
        std::memcpy(&bytes, reinterpret_cast<const char*>(bstr.get()) - 4, 4);
        // The count is in bytes and leaves out the terminator: "x😀y" is four UTF-16 units, so 8.
        EXPECT_EQ(bytes, uint32_t(text.size() * 2));
        EXPECT_EQ(zxSysStringLen(bstr.get()), uint32_t(text.size()));
        EXPECT_EQ(zxSysStringByteLen(bstr.get()), bytes);
        EXPECT_EQ(bstr.get()[text.size()], u'\0');
        EXPECT_EQ(bstr.toQString(), text);
    }
}

TEST(ComString, NullIsTheEmptyStringAndOwnershipMoves) {
    EXPECT_EQ(comStringToQString(nullptr), QString());
    EXPECT_EQ(zxSysStringLen(nullptr), 0u);
    zxSysFreeString(nullptr);
    char16_t* raw = zxSysAllocString(u"GetParams");
    EXPECT_EQ(comStringToQString(raw), QStringLiteral("GetParams"));
    ComString owner;
    // The owner takes over the allocation, so the test does not free raw itself.
    owner.reset(raw);
    ComString moved = std::move(owner);
    EXPECT_EQ(owner.get(), nullptr);
    EXPECT_EQ(moved.toQString(), QStringLiteral("GetParams"));
    moved.reset(allocComString(QStringLiteral("otro")));  // the first one is released
    EXPECT_EQ(moved.toQString(), QStringLiteral("otro"));
}

TEST(CountedString, CarriesItsHeaderInFrontOfTheText) {
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        CountedString counted(text);
        if (text.isEmpty()) {
            EXPECT_EQ(counted.get(), nullptr);  // the runtime's empty string
            EXPECT_EQ(counted.length(), 0);
            continue;
        }
        CountedStringHeader header{};
        std::memcpy(&header, reinterpret_cast<const char*>(counted.get()) - 12, 12);
        EXPECT_EQ(header.codePage, 1200);
        EXPECT_EQ(header.elementSize, 2);
        EXPECT_EQ(header.refCount, 1);
        // Unlike the ComString prefix, this length counts UTF-16 units, not bytes.
        EXPECT_EQ(header.length, text.size());
        EXPECT_EQ(counted.get()[text.size()], u'\0');
        EXPECT_EQ(counted.toQString(), text);
    }
}

TEST(CountedString, ReferencesAreCountedAndTheLastOneFrees) {
    char16_t* raw = zxCountedStringNew(u"800", 3);
    EXPECT_EQ(zxCountedStringRefCount(raw), 1);
    {
        // reference() adds its own count and leaves the caller's in place, which is why raw still
        // needs the release at the end.
        CountedString held = CountedString::reference(raw);
        EXPECT_EQ(zxCountedStringRefCount(raw), 2);
        CountedString copy = held;
        EXPECT_EQ(zxCountedStringRefCount(raw), 3);
        // A move hands the reference over, so the count stays at 3; when the block ends, held and
        // moved each drop one and it returns to 1.
        CountedString moved = std::move(copy);
        EXPECT_EQ(zxCountedStringRefCount(raw), 3);
        EXPECT_EQ(moved.toQString(), QStringLiteral("800"));
    }
    EXPECT_EQ(zxCountedStringRefCount(raw), 1);
    zxCountedStringRelease(raw);
}

TEST(CountedString, ConstantsAreNeverReleased) {
    // The header must lie directly in front of the text, as the functions find it by stepping back
    // from the text pointer. A count of -1 marks a constant that adding and releasing references
    // must leave alone.
    struct {
        CountedStringHeader header{kUtf16CodePage, 2, -1, 2};
        char16_t text[3] = {u'1', u'8', 0};
    } constant;
    // The temporary dies at once, so this line covers taking and dropping a reference.
    CountedString::reference(constant.text);
    zxCountedStringAddRef(constant.text);
    zxCountedStringRelease(constant.text);
    EXPECT_EQ(constant.header.refCount, -1);
    EXPECT_EQ(countedStringToQString(constant.text), QStringLiteral("18"));
}

}  // namespace
}  // namespace zx
