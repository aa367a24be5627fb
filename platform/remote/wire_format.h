#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "platform/data/field.h"
#include "platform/data/params.h"
#include "platform/data/value.h"
#include "platform/remote/provider_result.h"
#include "platform/runtime/exceptions.h"

// The JSON shapes that client and server exchange. A free-standing value
// travels tagged, as [tag, payload], so that 16/32/64-bit integers, dates,
// blobs and arrays come back as what they were:
//   ["e"] empty, ["n"] null, ["b", true], ["i16", 5], ["i32", 5],
//   ["i64", "9007199254740993"], ["f", 1.5], ["d", 45292.5] (days since
//   30/12/1899), ["s", "text"], ["x", "<base64>"], ["a", [tagged...]].
// Result cells are untagged: the column's type says how to read them.
namespace zx::wire {

// JSON that is not in the wire format. The client reads it in the server's
// answer; the server in a request and says so in its own words, with detail.
class FormatError : public Error {
  public:
    explicit FormatError(const QString& detail);
    const QString& detail() const { return detail_; }
    // The server's words: "Petición mal formada: <where>: <detail>".
    QString inRequest(const QString& where) const;

  private:
    QString detail_;
};

QJsonValue encodeValue(const Value& value);
// Raises FormatError when the JSON is no tagged value.
Value decodeValue(const QJsonValue& json);

QString fieldTypeTag(FieldType type);
FieldType fieldTypeFromTag(const QString& tag);  // Unknown for an unknown tag

// A result cell as the column's type writes it, and back.
QJsonValue encodeCell(const Value& value, FieldType columnType);
Value decodeCell(const QJsonValue& json, FieldType columnType);

QJsonArray encodeParams(const ParamList& params);
// The parameters as the server sees them, in statement order.
struct WireParam {
    QString name;
    FieldType type = FieldType::Unknown;
    Value value;
};
QList<WireParam> decodeParams(const QJsonArray& json);

QJsonArray encodeColumns(const QList<ProviderColumn>& columns);
QList<ProviderColumn> decodeColumns(const QJsonArray& json);
// Reads an open's answer body ({"columns": [...], "rows": [[...], ...]}),
// straight from its text into the result's row store. An "ok" that is not
// true raises DatabaseError with the answer's "error".
ProviderResult decodeResult(QByteArrayView body);
ProviderResult decodeResult(const QJsonObject& body);
class JsonReader;
// The same for a result object at the reader's place, which it passes;
// its "ok" (none when absent) and "error" go to the caller, who judges them.
ProviderResult readResult(JsonReader& json, std::optional<bool>* ok, QString* error);

}  // namespace zx::wire
