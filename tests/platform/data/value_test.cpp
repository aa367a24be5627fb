/*
 * Runs Value through table-driven and single checks of its conversions to integer, double, boolean
 * and text, its comparison and its copying. The tables pair an input with the expected outcome,
 * and the loops over them name the failing row through SCOPED_TRACE. Tests whose outcome depends
 * on the decimal separator fix it first with a ScopedDecimalSeparator, so they don't depend on the
 * machine's regional settings.
 */
#include <gtest/gtest.h>

#include "platform/data/value.h"
#include "platform/runtime/exceptions.h"
#include "tests/platform/data/record_set_fixture.h"

namespace {

using zx::Value;

struct ToIntCase {
    const char* name;
    Value value;
    qint32 expected;
};

TEST(ValueTest, ConvertsToInteger) {
    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Text goes through the same
    // kind of rounding: "7.5" gives 8. Null and empty both convert to 0 here, although equals()
    // tells them apart.
    const ToIntCase cases[] = {
        {"null", Value::null(), 0},
        {"empty", Value(), 0},
        {"true is -1", Value(true), -1},
        {"false", Value(false), 0},
        {"int16", Value::fromInt16(-7), -7},
        {"int64", Value(qint64(123456)), 123456},
        {"double rounds half to even", Value(2.5), 2},
        {"double rounds half to even up", Value(3.5), 4},
        {"negative double", Value(-1.6), -2},
        {"text", Value("12"), 12},
        {"text with blanks", Value(" 42 "), 42},
        {"text of a float", Value("7.5"), 8},
        {"date", Value(zx::DateTime(45000.0)), 45000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toInt(), c.expected);
    }
}

struct ToTextCase {
    const char* name;
    Value value;
    const char* expected;
};

TEST(ValueTest, ConvertsToText) {
    ScopedDecimalSeparator point('.');
    const ToTextCase cases[] = {
        {"null", Value::null(), ""},
        {"true", Value(true), "True"},
        {"int", Value(5), "5"},
        {"whole double", Value(123.0), "123"},
        {"fraction", Value(0.25), "0.25"},
        {"text", Value("Año"), "Año"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected literals are UTF-8 bytes, and "Año" has a character outside ASCII, so they
        // are decoded explicitly before the comparison.
        EXPECT_EQ(c.value.toText(), QString::fromUtf8(c.expected));
    }
}

TEST(ValueTest, NumbersTakeTheRegionalDecimalSeparator) {
    ScopedDecimalSeparator comma(',');
    EXPECT_EQ(Value(0.25).toText(), "0,25");
    // With a comma as separator both spellings are read: "0,25" and "0.25" give 0.25.
    EXPECT_DOUBLE_EQ(Value("0,25").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(Value("0.25").toDouble(), 0.25);  // statements and the wire write "."
}

TEST(ValueTest, NoThousandsSeparatorsInNumberText) {
    ScopedDecimalSeparator point('.');
    // The tolerance goes one way. With a point as separator a comma is neither a decimal sign nor
    // a grouping sign, so "1,500" raises instead of becoming 1500 or 1.5.
    EXPECT_THROW(Value("1,5").toDouble(), zx::ConversionError);
    EXPECT_THROW(Value("1,500").toInt(), zx::ConversionError);
}

TEST(ValueTest, ConvertsToDoubleAndBool) {
    EXPECT_DOUBLE_EQ(Value("3.25").toDouble(), 3.25);
    // 2 to the power of 40 is beyond 32 bits but exact in a double. The same value makes toInt()
    // raise further down.
    EXPECT_DOUBLE_EQ(Value(qint64(1) << 40).toDouble(), 1099511627776.0);
    EXPECT_DOUBLE_EQ(Value(true).toDouble(), -1.0);
    EXPECT_TRUE(Value("True").toBool());
    EXPECT_FALSE(Value("false").toBool());
    EXPECT_TRUE(Value(2).toBool());
    EXPECT_FALSE(Value::null().toBool());
}

TEST(ValueTest, RefusesWhatCannotConvert) {
    // Text that can't be read raises ConversionError, while a number out of range or an unsuitable
    // type is expected as VariantError. For example, 40000 is above the 16-bit maximum of 32767.
    EXPECT_THROW(Value("abc").toInt(), zx::ConversionError);
    EXPECT_THROW(Value("abc").toDouble(), zx::ConversionError);
    EXPECT_THROW(Value("maybe").toBool(), zx::ConversionError);
    EXPECT_THROW(Value(qint64(1) << 40).toInt(), zx::VariantError);
    EXPECT_THROW(Value(40000).toInt16(), zx::VariantError);
    EXPECT_THROW(Value(QList<Value>{1, 2}).toInt(), zx::VariantError);
    EXPECT_THROW(Value(5).toArray(), zx::VariantError);
    try {
        Value(QByteArray("x")).toDouble();
        FAIL();
    } catch (const zx::VariantError& e) {
        // The whole message is compared, so the type names and the wording around them are part of
        // what callers may rely on.
        EXPECT_EQ(e.message(), "Could not convert variant of type (Array Byte) into type (Double)");
    }
}

struct EqualsCase {
    const char* name;
    Value a;
    Value b;
    bool equal;
};

TEST(ValueTest, ComparesAsVariants) {
    const EqualsCase cases[] = {
        {"int and float by value", Value(5), Value(5.0), true},
        {"int16 and int64", Value::fromInt16(3), Value(qint64(3)), true},
        {"different numbers", Value(5), Value(5.5), false},
        {"text and its number", Value("12"), Value(12), true},
        {"text that is no number", Value("x"), Value(0), false},
        {"texts by text", Value("a"), Value("a"), true},
        {"texts with case", Value("a"), Value("A"), false},
        {"null and null", Value::null(), Value::null(), true},
        {"null and zero", Value::null(), Value(0), false},
        {"null and empty", Value::null(), Value(), false},
        {"arrays", Value(QList<Value>{1, "b"}), Value(QList<Value>{1.0, "b"}), true},
        {"date and its number", Value(zx::DateTime(45000.0)), Value(45000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.equals(c.b), c.equal);
        // Comparing in both directions keeps equals() symmetric, which matters for mixed pairs
        // such as text and number, where either side could decide the conversion.
        EXPECT_EQ(c.b.equals(c.a), c.equal);
    }
}

TEST(ValueTest, ArrayChangesDoNotReachCopies) {
    Value a(QList<Value>{1, 2});
    Value b = a;
    // array() gives access for writing. The write must first separate b from a, or the 9 would
    // also show up in a.
    b.array()[0] = Value(9);
    EXPECT_EQ(a.toArray()[0].toInt(), 1);
    EXPECT_EQ(b.toArray()[0].toInt(), 9);
}

}  // namespace
