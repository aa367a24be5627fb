#include <gtest/gtest.h>

#include "tests/platform/runtime/qstring_printer.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx {
namespace {

FormatSettings english() {
    FormatSettings s;
    s.decimalSeparator = QLatin1Char('.');
    s.thousandSeparator = QLatin1Char(',');
    s.currencyString = QStringLiteral("$");
    return s;
}

FormatSettings colombian() {
    FormatSettings s = english();
    s.decimalSeparator = QLatin1Char(',');
    s.thousandSeparator = QLatin1Char('.');
    return s;
}

struct TextCase {
    const char* format;
    QVariantList args;
    const char* expected;
};

TEST(FormatText, FormatsLikeTheSuite) {
    const FormatSettings s = english();
    const TextCase cases[] = {
        {"%d/%d ", {5, 10}, "5/10 "},
        {"%d/%d ", {0, 0}, "0/0 "},
        {"No se ha asignado el parámetro %d de la consulta %s",
         {3, QStringLiteral("QryNmPreno")},
         "No se ha asignado el parámetro 3 de la consulta QryNmPreno"},
        {"%2.0n", {7.0}, " 7"},
        {"%2.0n", {1234567.0}, "1,234,567"},
        {"%2.0n", {2.5}, " 3"},
        {"%2.2n", {1234567.891}, "1,234,567.89"},
        {"%2.2n", {-1234.5}, "-1,234.50"},
        {"%n", {1000.0}, "1,000.00"},
        {"%.2f", {2.675}, "2.67"},
        {"%.2f", {0.125}, "0.13"},
        {"%f", {-0.001}, "0.00"},
        {"%5d|%-5d|", {42, 42}, "   42|42   |"},
        {"%.4d", {-7}, "-0007"},
        {"%x", {255}, "FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%.3s", {QStringLiteral("abcdef")}, "abc"},
        {"%1:s %0:s", {QStringLiteral("a"), QStringLiteral("b")}, "b a"},
        {"%*d", {4, 7}, "   7"},
        {"100%%", {}, "100%"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%g", {1234.5}, "1234.5"},
        {"%m", {-1234.5}, "-$1,234.50"},
        {"%d", {qint64(9000000000)}, "9000000000"},
        {"%n", {7}, "7.00"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatText(QString::fromUtf8(c.format), c.args, &s),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FormatText, UsesTheSeparatorsOfTheSettings) {
    const FormatSettings s = colombian();
    EXPECT_EQ(formatText(QStringLiteral("%2.2n"), {1234567.891}, &s),
              QStringLiteral("1.234.567,89"));
    EXPECT_EQ(formatText(QStringLiteral("%.1f"), {0.25}, &s), QStringLiteral("0,3"));
}

TEST(FormatText, RefusesAnArgumentThatDoesNotFit) {
    const FormatSettings s = english();
    const TextCase cases[] = {
        {"%d/%d ", {1.5, 2}, "Format '%d/%d ' invalid or incompatible with argument"},
        {"%s", {12}, "Format '%s' invalid or incompatible with argument"},
        {"%f", {QStringLiteral("x")}, "Format '%f' invalid or incompatible with argument"},
        {"%d", {true}, "Format '%d' invalid or incompatible with argument"},
        {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
        {"%d %d", {1}, "No argument for format '%d %d'"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.format);
        try {
            formatText(QString::fromUtf8(c.format), c.args, &s);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.expected));
        }
    }
}

struct PictureCase {
    const char* pattern;
    double value;
    const char* expected;
};

TEST(FormatFloat, WritesThePictures) {
    const FormatSettings s = english();
    const PictureCase cases[] = {
        {"#,##0.", 1234567.5, "1,234,568"},
        {"#,##0.", 0.4, "0"},
        {"#,##0.", 999.5, "1,000"},
        {"#,##0.", -2.5, "-3"},
        {"$ #,##0.00", 1500.5, "$ 1,500.50"},
        {"$ #,##0.00", 0, "$ 0.00"},
        {"$ #,##0.00", -45.07, "-$ 45.07"},
        {"$ #,##0.00", 1234567.891, "$ 1,234,567.89"},
        {"0.00", 3.14159, "3.14"},
        {"0.00", 0.005, "0.01"},
        {"0.00", 1.005, "1.00"},
        {"0.00", -0.001, "0.00"},
        {"#.##", 0.5, ".5"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.567, "1.57"},
        {"#", 0, ""},
        {"000", 7, "007"},
        {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
        {"#,##0.00;(#,##0.00)", 1234.5, "1,234.50"},
        {"0.00;-0.00;\"cero\"", 0, "cero"},
        {"0.00;-0.00;\"cero\"", 0.001, "cero"},
        {"0.00;;\"cero\"", -2, "-2.00"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"'Total:' 0", 12, "Total: 12"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " " << c.value);
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value, &s),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FormatFloat, UsesTheSeparatorsOfTheSettings) {
    const FormatSettings s = colombian();
    EXPECT_EQ(formatFloat(QStringLiteral("$ #,##0.00"), 1234567.5, &s),
              QStringLiteral("$ 1.234.567,50"));
    EXPECT_EQ(formatFloat(QStringLiteral("#,##0."), 1234567.5, &s), QStringLiteral("1.234.568"));
}

TEST(FloatToText, GivesTheGeneralForm) {
    const PictureCase cases[] = {
        {"", 0, "0"},
        {"", 12, "12"},
        {"", 1234567, "1234567"},
        {"", 0.1 + 0.2, "0.3"},
        {"", -2.5, "-2.5"},
        {"", 1e20, "1E20"},
        {"", 1e-6, "1E-6"},
        {"", 123456789012345.0, "123456789012345"},
        {"", 0.0001, "0.0001"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(floatToText(c.value), QString::fromUtf8(c.expected));
    }
    const FormatSettings s = colombian();
    EXPECT_EQ(floatToText(2.5, &s), QStringLiteral("2,5"));
}

TEST(TextToNumber, ReadsDecimalText) {
    EXPECT_EQ(textToInt(QStringLiteral("600")), 600);
    EXPECT_EQ(textToInt(QStringLiteral(" -42")), -42);
    EXPECT_EQ(textToInt(QStringLiteral("$FF")), 255);
    EXPECT_EQ(textToInt(QStringLiteral("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(textToInt64(QStringLiteral("9000000000")), 9000000000LL);
    const FormatSettings s = colombian();
    EXPECT_EQ(textToFloat(QStringLiteral(" 1234,5 "), &s), 1234.5);
    EXPECT_EQ(textToFloat(QStringLiteral("-1,5E2"), &s), -150.0);
    const FormatSettings e = english();
    EXPECT_EQ(textToFloat(QStringLiteral("0.25"), &e), 0.25);
}

TEST(TextToNumber, RefusesOtherText) {
    for (const char* text : {"", "abc", "12 ", "1.5", "2147483648", "--1", "1e3", "$"}) {
        SCOPED_TRACE(text);
        try {
            textToInt(QString::fromUtf8(text));
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
    const FormatSettings s = colombian();
    for (const char* text : {"", "abc", "1.234,5", "1,2,3", ",", "1e", "1.5"}) {
        SCOPED_TRACE(text);
        try {
            textToFloat(QString::fromUtf8(text), &s);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("'%1' is not a valid floating point value").arg(text));
        }
    }
}

TEST(FormatSettings, ComeFromTheNamedLocale) {
    const FormatSettings s = FormatSettings::fromLocale(QStringLiteral("es_CO"));
    EXPECT_EQ(s.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(s.thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(s.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(s.shortMonthNames.size(), 12);
    EXPECT_EQ(s.shortMonthNames.front(), QStringLiteral("ene"));
    EXPECT_EQ(s.longMonthNames.back(), QStringLiteral("diciembre"));
    EXPECT_TRUE(s.shortDateFormat.contains(QStringLiteral("yyyy")));
    EXPECT_TRUE(s.shortDateFormat.contains(QLatin1Char('m')));
}

TEST(FormatSettings, LocalesWithoutANumericDateGetOne) {
    const FormatSettings c = FormatSettings::fromLocale(QStringLiteral("C"));
    EXPECT_EQ(c.shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(c.longTimeFormat, QStringLiteral("hh:nn:ss"));
    EXPECT_FALSE(FormatSettings::fromLocale(QStringLiteral("es_ES")).longTimeFormat.contains('('));
}

}  // namespace
}  // namespace zx
