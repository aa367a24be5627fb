/*
 * Covers what a field does with a value on its way in and out: conversion to the field's type,
 * refusal, reading null, and the field's own name and label. The writing tests create a set,
 * append a record and then set fields, because a field accepts values only while its set is in
 * edit or insert state. Conversions that involve decimal text depend on the application's format
 * settings, which are global, so the conversion test pins the separator first.
 */
#include <gtest/gtest.h>

#include "platform/runtime/exceptions.h"
#include "tests/platform/data/record_set_fixture.h"

namespace {

using zx::FieldType;
using zx::Value;

// The stored value and its type are checked separately because equals() compares numbers across
// types: Value(12) equals a 12 held as Int16. A size of 0 goes with the types that have no length.
struct CoerceCase {
    const char* name;
    FieldType type;
    int size;
    Value input;
    Value stored;
    zx::ValueType storedType;
};

TEST(FieldTest, StoresWhatItsTypeHolds) {
    // Must be a named local so that the setting lasts for the whole loop. With a comma as
    // separator, 12.5 would be stored as "12,5".
    ScopedDecimalSeparator point('.');
    const CoerceCase cases[] = {
        {"small integer from text", FieldType::SmallInt, 0, Value("12"), Value(12),
         zx::ValueType::Int16},
        {"integer from float", FieldType::Integer, 0, Value(7.5), Value(8), zx::ValueType::Int32},
        {"float from integer", FieldType::Float, 0, Value(3), Value(3.0), zx::ValueType::Double},
        {"text cut to size", FieldType::String, 4, Value("abcdef"), Value("abcd"),
         zx::ValueType::Text},
        {"text of a number", FieldType::String, 10, Value(12.5), Value("12.5"),
         zx::ValueType::Text},
        {"fixed text padded", FieldType::FixedChar, 6, Value("AB"), Value("AB    "),
         zx::ValueType::Text},
        {"date drops the time", FieldType::Date, 0, Value(zx::DateTime(45000.75)),
         Value(zx::DateTime(45000.0)), zx::ValueType::DateTime},
        {"null stays null", FieldType::Integer, 0, Value(), Value::null(), zx::ValueType::Null},
        {"boolean from number", FieldType::Boolean, 0, Value(1), Value(true),
         zx::ValueType::Boolean},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zx::ClientDataSet set;
        set.addField(fieldDef("F", c.type, c.size));
        set.createDataSet();
        set.append();
        set.field(0).setValue(c.input);
        // Posting before the checks means they read the finished record, not one still being
        // edited.
        set.post();
        EXPECT_EQ(set.field(0).value().type(), c.storedType);
        EXPECT_TRUE(set.field(0).value().equals(c.stored)) << set.field(0).asString().toStdString();
    }
}

TEST(FieldTest, RefusesValuesItCannotHold) {
    zx::ClientDataSet set;
    set.addField(fieldDef("S", FieldType::SmallInt));
    set.addField(fieldDef("F", FieldType::Float));
    set.addField(fieldDef("D", FieldType::DateTime));
    set.createDataSet();
    set.append();
    // A small integer ends at 32767, so 40000 is refused rather than wrapped round.
    EXPECT_THROW(set.field(0).setAsInteger(40000), zx::ConversionError);
    EXPECT_THROW(set.field(0).setAsString("doce"), zx::ConversionError);
    EXPECT_THROW(set.field(1).setAsString("1,2,3"), zx::ConversionError);
    EXPECT_THROW(set.field(2).setAsString("no date"), zx::ConversionError);
    // A list cannot become a number at all and raises a different exception from text that fails
    // to convert.
    EXPECT_THROW(set.field(1).setValue(Value(QList<Value>{1})), zx::VariantError);
    EXPECT_TRUE(set.field(0).isNull());  // nothing was written
    // Empty text is no conversion error for a number field; it stores null.
    set.field(1).setAsString("");
    EXPECT_TRUE(set.field(1).isNull());
}

TEST(FieldTest, ReadsNullAsZeroAndEmpty) {
    auto set = makeLines({{1, 0, "", 0}});
    set->edit();
    // Makes a real null. The fixture wrote 0 here, which would read the same through asInteger()
    // but not through isNull().
    set->fieldByName("VAL_ACUM").clear();
    set->post();
    const zx::Field& f = set->fieldByName("val_acum");
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(f.asInteger(), 0);
    EXPECT_EQ(f.asFloat(), 0.0);
    EXPECT_EQ(f.asString(), "");
    EXPECT_FALSE(f.asBoolean());
    EXPECT_EQ(f.displayText(), "");
}

TEST(FieldTest, KnowsItsDefinition) {
    auto set = makeLines({});
    // Names are found in any case, but the field reports the spelling of its definition. Until a
    // label is set, the name serves as the label.
    zx::Field& f = set->fieldByName("nro_cont");
    EXPECT_EQ(f.fieldName(), "NRO_CONT");
    EXPECT_EQ(f.size(), 12);
    EXPECT_EQ(f.displayLabel(), "NRO_CONT");
    f.setDisplayLabel("Nro. Contrato");
    EXPECT_EQ(f.displayLabel(), "Nro. Contrato");
    EXPECT_THROW(set->fieldByName("nothing"), zx::DatabaseError);
    EXPECT_EQ(zx::fieldTypeName(FieldType::SmallInt), "SmallInt");
}

}  // namespace
