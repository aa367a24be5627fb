#include "platform/remote/wire_format.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "platform/runtime/exceptions.h"

namespace zx {
namespace {

// A value must come back as the same variant type with the same contents
// after a trip through JSON text.
Value roundTrip(const Value& value) {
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
        if (!c.value.isNullOrEmpty())
            EXPECT_TRUE(back.equals(c.value));
    }
    EXPECT_EQ(roundTrip(Value(qint64(9007199254740993LL))).toInt64(), 9007199254740993LL);
    EXPECT_EQ(roundTrip(Value(QByteArray("BM\0\x01\xff", 5))).toBlob(),
              QByteArray("BM\0\x01\xff", 5));
}

TEST(WireFormat, MalformedValueRaises) {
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
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.columns[2].size, 80);
    EXPECT_EQ(result.rows[0][0].type(), ValueType::Int16);
    EXPECT_EQ(result.rows[0][1].type(), ValueType::DateTime);
    EXPECT_EQ(result.rows[0][1].toDateTime().days(), 45292.5);
    EXPECT_EQ(result.rows[0][3].toBlob(), QByteArray("BM"));
    for (const Value& v : result.rows[1])
        EXPECT_TRUE(v.isNull());
}

}  // namespace
}  // namespace zx
