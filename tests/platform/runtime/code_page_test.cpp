/*
 * Converts text to Windows-1252 bytes and back and checks both directions. Text the code page can
 * hold must survive the round trip and be reported as fitting; other characters must turn into
 * question marks and be reported as not fitting.
 */
#include "platform/runtime/code_page.h"

#include <gtest/gtest.h>

#include "tests/platform/runtime/qstring_printer.h"

namespace zx {
namespace {

TEST(CodePage, ConvertsBothWays) {
    struct Case {
        QString text;
        QByteArray bytes;
    } const cases[] = {
        {QStringLiteral("Nómina año"), "N\xf3mina a\xf1o"},
        {QStringLiteral("€ “x” – ™ Œ Ÿ ž"), "\x80 \x93x\x94 \x96 \x99 \x8c \x9f \x9e"},
        {QStringLiteral("ÿ"), "\xff"},
        {QString(QChar(0x81)), "\x81"},
        {QStringLiteral("abc\t\r\n"), "abc\t\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(toWindows1252(c.text), c.bytes);
        EXPECT_EQ(fromWindows1252(c.bytes), c.text);
        EXPECT_TRUE(fitsWindows1252(c.text));
    }
}

TEST(CodePage, WhatItCannotHoldBecomesAQuestionMark) {
    struct Case {
        QString text;
        QByteArray bytes;
    } const cases[] = {
        {QStringLiteral("→"), "?"},
        {QStringLiteral("a日本b"), "a??b"},
        {QStringLiteral("x😀y"), "x?y"},  // one mark for the whole character
        {QStringLiteral("ł"), "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(toWindows1252(c.text), c.bytes);
        EXPECT_FALSE(fitsWindows1252(c.text));
        // toEightBitText gives the text as it looks after the lossy conversion. Latin-1 can decode
        // the expected bytes because they are plain ASCII here.
        EXPECT_EQ(toEightBitText(c.text), QString::fromLatin1(c.bytes));
    }
}

TEST(CodePage, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    // This includes bytes Windows-1252 leaves unassigned, such as 0x81, which must keep their
    // number instead of becoming a question mark.
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
}

}  // namespace
}  // namespace zx
