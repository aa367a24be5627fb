/*
 * Checks the JSON form in which values and query results travel. Single values carry a type tag
 * and must survive encoding and decoding unchanged, whereas result cells are plain JSON read
 * according to their column's type. Results can be decoded from a parsed object or straight from
 * text, and the tests hold the text reader to the same outcome as the document classes. Malformed
 * text and errors reported by the server must end in different exceptions.
 */
#include "platform/remote/wire_format.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <cmath>

#include "platform/runtime/exceptions.h"

namespace zx {
namespace {

// A value must come back as the same variant type with the same contents
// after a trip through JSON text.
Value roundTrip(const Value& value) {
    // The value is wrapped in an array because a QJsonDocument holds an array or an object at its
    // top level; decoding takes element 0 out again.
    const QByteArray text =
        QJsonDocument(QJsonArray{wire::encodeValue(value)}).toJson(QJsonDocument::Compact);
    return wire::decodeValue(QJsonDocument::fromJson(text).array().at(0));
}

TEST(WireFormat, TaggedValuesKeepTheirType) {
    const struct {
        const char* label;
        Value value;
    } cases[] = {
        {"empty", Value()},
        {"null", Value::null()},
        {"boolean", Value(true)},
        {"int16", Value::fromInt16(-32768)},
        {"int32", Value(2147483647)},
        {"int64 beyond a double", Value(qint64(9007199254740993LL))},
        {"double", Value(0.1)},
        {"date-time", Value(DateTime(45292.75))},
        {"before day zero", Value(DateTime(-1.25))},
        {"text", Value(QStringLiteral("Nómina \"ñ\"\r\n"))},
        {"blob", Value(QByteArray("BM\0\x01\xff", 5))},
        {"nested array",
         Value(QList<Value>{Value(1), Value(QList<Value>{Value("a"), Value::null()})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Value back = roundTrip(c.value);
        EXPECT_EQ(back.type(), c.value.type());
        EXPECT_EQ(back.typeName(), c.value.typeName());
        // Null and empty have no contents beyond their type, so the checks above already cover
        // them.
        if (!c.value.isNullOrEmpty()) {
            EXPECT_TRUE(back.equals(c.value));
        }
    }
    // 9007199254740993 is 2 to the power of 53 plus 1, the first whole number a double can't hold.
    // Sent as a JSON number it could come back as 9007199254740992, so it is compared exactly as a
    // 64-bit integer.
    EXPECT_EQ(roundTrip(Value(qint64(9007199254740993LL))).toInt64(), 9007199254740993LL);
    // The length is given because the bytes include a zero; without it the array would end after
    // "BM" and the test would miss truncation.
    EXPECT_EQ(roundTrip(Value(QByteArray("BM\0\x01\xff", 5))).toBlob(),
              QByteArray("BM\0\x01\xff", 5));
}

TEST(WireFormat, MalformedValueRaises) {
    // Neither a bare number without a tag nor an array with the unknown tag "zz" may be guessed
    // at; both raise.
    EXPECT_THROW(wire::decodeValue(QJsonValue(5)), Error);
    EXPECT_THROW(wire::decodeValue(QJsonArray{"zz", 1}), Error);
}

TEST(WireFormat, ResultCellsAreReadByColumnType) {
    QJsonObject body{{"columns", wire::encodeColumns({{"cod_empr", FieldType::SmallInt, 0},
                                                      {"fec_acum", FieldType::DateTime, 0},
                                                      {"nom_empr", FieldType::FixedChar, 80},
                                                      {"bmp_repo", FieldType::Blob, 0}})},
                     {"rows", QJsonArray{QJsonArray{1, 45292.5, "ACME", "Qk0="},
                                         QJsonArray{QJsonValue::Null, QJsonValue::Null,
                                                    QJsonValue::Null, QJsonValue::Null}}}};
    const ProviderResult result = wire::decodeResult(body);
    ASSERT_EQ(result.rows.rowCount(), 2);
    EXPECT_EQ(result.columns[2].size, 80);
    // The JSON itself says only "number" for the first two cells. The column type turns 1 into an
    // Int16 and 45292.5 into a DateTime.
    EXPECT_EQ(result.rows.value(0, 0).type(), ValueType::Int16);
    EXPECT_EQ(result.rows.value(0, 1).type(), ValueType::DateTime);
    EXPECT_EQ(result.rows.value(0, 1).toDateTime().days(), 45292.5);
    EXPECT_EQ(result.rows.value(0, 3).toBlob(), QByteArray("BM"));
    for (const Value& v : result.rows.record(1))
        EXPECT_TRUE(v.isNull());
}

// The answer's text is read without a JSON document; every cell must come
// out as the document classes and decodeCell make it.
struct CellText {
    FieldType type;
    // JSON source text that is spliced into the body as it stands, so strings bring their own
    // quotes and escapes.
    const char* json;
};

// Mixes ordinary cells with ones that don't fit their column: 70000 exceeds 16 bits, 4294967297
// exceeds 32 bits, and some cells are of another JSON kind, such as true in an integer column. The
// table holds no expected values, because decodeCell() supplies them.
const CellText kCellTexts[] = {
    {FieldType::SmallInt, "7"},
    {FieldType::SmallInt, "70000"},
    {FieldType::SmallInt, "1.5"},
    {FieldType::SmallInt, "\"3\""},
    {FieldType::Integer, "-2147483648"},
    {FieldType::Integer, "1e2"},
    {FieldType::Integer, "4294967297"},
    {FieldType::Integer, "true"},
    {FieldType::Word, "65535"},
    {FieldType::LargeInt, "\"9007199254740993\""},
    {FieldType::LargeInt, "\"-9223372036854775808\""},
    {FieldType::LargeInt, "9223372036854775807"},
    {FieldType::LargeInt, "\"abc\""},
    {FieldType::Boolean, "true"},
    {FieldType::Boolean, "false"},
    {FieldType::Boolean, "1"},
    {FieldType::Float, "0.1"},
    {FieldType::Float, "-0"},
    {FieldType::Float, "123456789012345678901234567890"},
    {FieldType::Float, "2.5E-3"},
    {FieldType::Currency, "\"1\""},
    {FieldType::DateTime, "45292.999988426"},
    {FieldType::Date, "-1"},
    {FieldType::String, "\"\""},
    {FieldType::String, "\"Pe\\u00f1a \\\"la\\\" \\\\ \\/ \\n\\t\""},
    {FieldType::String, "\"Ni\xc3\xb1o \\ud83d\\ude00 fin\""},
    {FieldType::String, "12"},
    {FieldType::FixedChar, "\"AB  \""},
    {FieldType::Memo, "\"l\xc3\xadnea 1\\r\\nl\xc3\xadnea 2\""},
    {FieldType::Blob, "\"Qk0=\""},
    {FieldType::Blob, "\"\""},
    {FieldType::Unknown, "[\"i64\",\"9007199254740993\"]"},
    {FieldType::Unknown, "[\"s\",\"x\"]"},
    {FieldType::Unknown, "[\"n\"]"},
    {FieldType::Integer, "null"},
    {FieldType::String, "null"},
};

TEST(WireFormat, ResultTextIsReadAsTheDocumentClassesReadIt) {
    for (const CellText& c : kCellTexts) {
        SCOPED_TRACE(std::string(c.json) + " as " + fieldTypeName(c.type).toStdString());
        const QByteArray columns =
            QJsonDocument(wire::encodeColumns({{"a", c.type, 0}, {"b", FieldType::Integer, 0}}))
                .toJson(QJsonDocument::Compact);
        // The extra integer column and the second row show that reading stops exactly at the end
        // of the tested cell. The blanks around null and 2 check that whitespace between tokens is
        // skipped.
        const QByteArray body = "{\"ok\":true,\"columns\":" + columns + ",\"rows\":[[" +
                                QByteArray(c.json) + ",1], [ null , 2 ]]}";
        const ProviderResult result = wire::decodeResult(QByteArrayView(body));
        const QJsonDocument doc = QJsonDocument::fromJson("[" + QByteArray(c.json) + "]");
        // Also guards the table: a cell that isn't valid JSON would fail here rather than yield a
        // meaningless reference value.
        ASSERT_TRUE(doc.isArray());
        const Value want = wire::decodeCell(doc.array().at(0), c.type);
        ASSERT_EQ(result.rows.rowCount(), 2);
        const Value got = result.rows.value(0, 0);
        EXPECT_EQ(got.type(), want.type());
        EXPECT_TRUE(got.equals(want) || (got.isNull() && want.isNull()))
            << got.toText().toStdString() << " / " << want.toText().toStdString();
        if (want.type() == ValueType::Text) {
            EXPECT_EQ(got.toText(), want.toText());
        }
        if (want.type() == ValueType::Double || want.type() == ValueType::DateTime) {
            // Negative zero compares equal to zero, so equals() would not notice a lost sign in
            // the "-0" row. The sign bit does.
            EXPECT_EQ(std::signbit(got.toDouble()), std::signbit(want.toDouble()));
        }
        EXPECT_TRUE(result.rows.value(1, 0).isNull());
        EXPECT_EQ(result.rows.value(1, 1).toInt(), 2);
    }
}

TEST(WireFormat, ResultTextInAnyKeyOrderAndWithoutRows) {
    // Cells can't be interpreted before the column types are known, yet here the rows come first,
    // so the reader must cope with that order. The unknown key with its nested array has to be
    // skipped whole.
    const ProviderResult rowsFirst = wire::decodeResult(
        QByteArrayView("{\"rows\":[[\"x\"]],\"extra\":{\"a\":[1,2]},\"columns\":[{\"name\":\"c\","
                       "\"type\":\"string\",\"size\":5}],\"ok\":true}"));
    ASSERT_EQ(rowsFirst.rows.rowCount(), 1);
    EXPECT_EQ(rowsFirst.rows.value(0, 0).toText(), "x");
    EXPECT_EQ(rowsFirst.columns[0].size, 5);
    // Rows may be left out altogether: the result then has no rows but still knows its column.
    const ProviderResult noRows = wire::decodeResult(
        QByteArrayView("{\"columns\":[{\"name\":\"c\",\"type\":\"float\",\"size\":0}]}"));
    EXPECT_EQ(noRows.rows.rowCount(), 0);
    EXPECT_EQ(noRows.rows.columnCount(), 1);
}

TEST(WireFormat, BadResultTextRaisesAClearError) {
    // The cases are a row with more cells than columns, a row that is no array, missing closing
    // brackets, an unterminated string, a number with two points, text after the end, something
    // other than JSON, and nothing.
    const char* const bad[] = {
        "{\"columns\":[{\"name\":\"c\",\"type\":\"integer\"}],\"rows\":[[1,2]]}",
        "{\"columns\":[{\"name\":\"c\",\"type\":\"integer\"}],\"rows\":[5]}",
        "{\"columns\":[{\"name\":\"c\",\"type\":\"integer\"}],\"rows\":[[1]",
        "{\"columns\":[{\"name\":\"c\",\"type\":\"string\"}],\"rows\":[[\"a]]}",
        "{\"columns\":[{\"name\":\"c\",\"type\":\"float\"}],\"rows\":[[1.2.3]]}",
        "{\"columns\":[],\"rows\":[]} trailing",
        "<html>",
        "",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            wire::decodeResult(QByteArrayView(text));
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            // The common opening matters as much as the exception: whatever is wrong with the
            // text, the user gets the same kind of sentence.
            EXPECT_TRUE(e.message().startsWith("Respuesta mal formada"))
                << e.message().toStdString();
        }
    }
    // This text is well formed and reports a failure of the server, so it raises DatabaseError
    // instead of a complaint about the format.
    EXPECT_THROW(wire::decodeResult(QByteArrayView("{\"ok\":false,\"error\":\"no\"}")),
                 DatabaseError);
}

}  // namespace
}  // namespace zx
