/*
 * Translates between the program's values, parameters and provider results and their JSON form. A
 * value that travels alone is a tagged pair such as ["i32", 5]; a result's cells are bare, since
 * the column list gives their types. Encoding goes through Qt's JSON classes, while whole results
 * are read straight from the text into a RowStore by way of JsonReader. Encoder and decoder of
 * each kind must change together, and readCell must keep agreeing with decodeCell.
 */
#include "platform/remote/wire_format.h"

#include <QHash>
#include <QJsonDocument>
#include <climits>

#include "platform/remote/json_reader.h"
#include "platform/runtime/exceptions.h"

namespace zx::wire {

namespace {

// One table serves both directions: fieldTypeFromTag looks up the key, fieldTypeTag searches for
// the value. Each type is listed once, so the search has a single answer whatever order the hash
// is walked in.
const QHash<QString, FieldType>& tagTypes() {
    static const QHash<QString, FieldType> types = {
        {"unknown", FieldType::Unknown},     {"smallint", FieldType::SmallInt},
        {"integer", FieldType::Integer},     {"word", FieldType::Word},
        {"largeint", FieldType::LargeInt},   {"boolean", FieldType::Boolean},
        {"float", FieldType::Float},         {"currency", FieldType::Currency},
        {"date", FieldType::Date},           {"time", FieldType::Time},
        {"datetime", FieldType::DateTime},   {"string", FieldType::String},
        {"fixedchar", FieldType::FixedChar}, {"widestring", FieldType::WideString},
        {"memo", FieldType::Memo},           {"blob", FieldType::Blob},
        {"graphic", FieldType::Graphic},
    };
    return types;
}

[[noreturn]] void malformed(const QString& what) {
    throw FormatError(what);
}

}  // namespace

// The base class gets the full sentence for a bad answer; the bare detail is kept so that
// inRequest can word the same fault as a bad request.
FormatError::FormatError(const QString& detail)
    : Error(QStringLiteral("Respuesta mal formada del servidor de aplicaciones: %1").arg(detail)),
      detail_(detail) {}

QString FormatError::inRequest(const QString& where) const {
    return QStringLiteral("Petición mal formada: %1: %2").arg(where, detail_);
}

// Tags keep the exact kind, so Empty ("e") and Null ("n") stay apart and a 16-bit integer comes
// back as one. An array nests: a list holding 5 and null becomes ["a", [["i32", 5], ["n"]]].
QJsonValue encodeValue(const Value& value) {
    switch (value.type()) {
        case ValueType::Empty:
            return QJsonArray{"e"};
        case ValueType::Null:
            return QJsonArray{"n"};
        case ValueType::Boolean:
            return QJsonArray{"b", value.toBool()};
        case ValueType::Int16:
            return QJsonArray{"i16", int(value.toInt16())};
        case ValueType::Int32:
            return QJsonArray{"i32", value.toInt()};
        case ValueType::Int64:
            // Sent as text because a reader that holds JSON numbers as doubles is exact only up to
            // 2^53: 9007199254740993 would arrive as 9007199254740992.
            return QJsonArray{"i64", QString::number(value.toInt64())};
        case ValueType::Double:
            return QJsonArray{"f", value.toDouble()};
        case ValueType::DateTime:
            return QJsonArray{"d", value.toDateTime().days()};
        case ValueType::Text:
            return QJsonArray{"s", value.toText()};
        case ValueType::Blob:
            return QJsonArray{"x", QString::fromLatin1(value.toBlob().toBase64())};
        case ValueType::Array: {
            QJsonArray items;
            for (const Value& item : value.toArray()) {
                items.append(encodeValue(item));
            }
            return QJsonArray{"a", items};
        }
    }
    return QJsonArray{"e"};
}

// Raises FormatError for a value that is no tagged array, for an unknown tag and for an unreadable
// 64-bit integer. Other payloads of the wrong kind take Qt's default, so ["b", "x"] gives false.
Value decodeValue(const QJsonValue& json) {
    if (!json.isArray() || json.toArray().isEmpty() || !json.toArray().at(0).isString()) {
        malformed(QStringLiteral("valor sin etiqueta"));
    }
    const QJsonArray pair = json.toArray();
    const QString tag = pair.at(0).toString();
    const QJsonValue payload = pair.size() > 1 ? pair.at(1) : QJsonValue();
    if (tag == "e")
        return Value();
    if (tag == "n")
        return Value::null();
    if (tag == "b")
        return Value(payload.toBool());
    if (tag == "i16")
        return Value::fromInt16(qint16(payload.toInt()));
    if (tag == "i32")
        return Value(int(payload.toInteger()));
    if (tag == "i64") {
        bool ok = false;
        // A plain number is accepted beside the text form; the comma expression marks it as good,
        // as there is no text to convert.
        const qint64 v = payload.isString() ? payload.toString().toLongLong(&ok)
                                            : (ok = true, payload.toInteger());
        if (!ok)
            malformed(QStringLiteral("entero de 64 bits"));
        return Value(v);
    }
    if (tag == "f")
        return Value(payload.toDouble());
    if (tag == "d")
        return Value(DateTime(payload.toDouble()));
    if (tag == "s")
        return Value(payload.toString());
    if (tag == "x")
        return Value(QByteArray::fromBase64(payload.toString().toLatin1()));
    if (tag == "a") {
        QList<Value> items;
        for (const QJsonValue& item : payload.toArray()) {
            items.append(decodeValue(item));
        }
        return Value(items);
    }
    malformed(QStringLiteral("etiqueta '%1'").arg(tag));
}

// A type that is not in the table is sent as "unknown".
QString fieldTypeTag(FieldType type) {
    const auto& types = tagTypes();
    for (auto it = types.begin(); it != types.end(); ++it) {
        if (it.value() == type)
            return it.key();
    }
    return QStringLiteral("unknown");
}

// An unknown or empty tag becomes Unknown, whose cells are read as tagged pairs.
FieldType fieldTypeFromTag(const QString& tag) {
    return tagTypes().value(tag, FieldType::Unknown);
}

QJsonValue encodeCell(const Value& value, FieldType columnType) {
    // Empty and Null both become JSON null here, so an empty cell comes back as Null; encodeValue
    // keeps the two apart.
    if (value.isNullOrEmpty())
        return QJsonValue::Null;
    switch (columnType) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
            return value.toInt();
        case FieldType::LargeInt:
            return QString::number(value.toInt64());
        case FieldType::Boolean:
            return value.toBool();
        case FieldType::Float:
        case FieldType::Currency:
            return value.toDouble();
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            return value.toDateTime().days();
        case FieldType::Blob:
        case FieldType::Graphic:
            return QString::fromLatin1(value.toBlob().toBase64());
        case FieldType::Unknown:
            // The column says nothing about the type, so the cell has to carry its own tag.
            return encodeValue(value);
        default:
            return value.toText();
    }
}

// The counterpart of encodeCell, and the reference for readCell, which reads the same cells from
// text. A cell whose JSON kind does not suit the column takes Qt's default, such as 0 or an empty
// string.
Value decodeCell(const QJsonValue& json, FieldType columnType) {
    if (json.isNull() || json.isUndefined())
        return Value::null();
    switch (columnType) {
        case FieldType::SmallInt:
            return Value::fromInt16(qint16(json.toInt()));
        case FieldType::Integer:
        case FieldType::Word:
            return Value(int(json.toInteger()));
        case FieldType::LargeInt:
            return Value(json.isString() ? json.toString().toLongLong() : json.toInteger());
        case FieldType::Boolean:
            return Value(json.toBool());
        case FieldType::Float:
        case FieldType::Currency:
            return Value(json.toDouble());
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            return Value(DateTime(json.toDouble()));
        case FieldType::Blob:
        case FieldType::Graphic:
            return Value(QByteArray::fromBase64(json.toString().toLatin1()));
        case FieldType::Unknown:
            return decodeValue(json);
        default:
            return Value(json.toString());
    }
}

// The declared type and the value's own tag both travel, so a null value still tells the server
// what type the parameter has.
QJsonArray encodeParams(const ParamList& params) {
    QJsonArray out;
    for (const Param& param : params) {
        out.append(QJsonObject{{"name", param.name()},
                               {"type", fieldTypeTag(param.dataType())},
                               {"value", encodeValue(param.value())}});
    }
    return out;
}

// A missing name or type gives an empty name or Unknown, but a missing value raises, as
// decodeValue finds no tag.
QList<WireParam> decodeParams(const QJsonArray& json) {
    QList<WireParam> out;
    for (const QJsonValue& item : json) {
        const QJsonObject o = item.toObject();
        out.append(WireParam{o.value("name").toString(),
                             fieldTypeFromTag(o.value("type").toString()),
                             decodeValue(o.value("value"))});
    }
    return out;
}

// The order matters: the cells of each row carry no names and are matched to these entries by
// position.
QJsonArray encodeColumns(const QList<ProviderColumn>& columns) {
    QJsonArray out;
    for (const ProviderColumn& c : columns) {
        out.append(QJsonObject{{"name", c.name}, {"type", fieldTypeTag(c.type)}, {"size", c.size}});
    }
    return out;
}

// An entry that is no object still takes a place, with an empty name, Unknown and size 0, so later
// columns keep their positions.
QList<ProviderColumn> decodeColumns(const QJsonArray& json) {
    QList<ProviderColumn> out;
    for (const QJsonValue& item : json) {
        const QJsonObject o = item.toObject();
        out.append(ProviderColumn{o.value("name").toString(),
                                  fieldTypeFromTag(o.value("type").toString()),
                                  o.value("size").toInt()});
    }
    return out;
}

namespace {

// One result cell, read as decodeCell reads its JSON value.
void readCell(JsonReader& json, RowStore& rows, int row, int column, FieldType type) {
    // The kind is noted before anything is taken, and each path below then consumes exactly one
    // value. Leaving one unread, or taking two, would make the next nextItem in readRows fail or
    // put later cells in the wrong columns.
    const JsonReader::Token token = json.peek();
    if (token == JsonReader::Token::Null) {
        // Nothing is written, so the cell stays as appendRow left it.
        json.skip();
        return;
    }
    // A value of another kind is skipped and counts as 0, as does a number with a fraction or
    // outside the limits; this is what QJsonValue's conversions give.
    const auto integer = [&](qint64 low, qint64 high) {
        return token == JsonReader::Token::Number
                   ? JsonNumber::parse(json.number()).toInteger(low, high, 0)
                   : (json.skip(), qint64(0));
    };
    switch (type) {
        case FieldType::SmallInt:
            // The limits copy decodeCell's calls: toInt covers the range of int, toInteger below
            // the whole 64 bits. So 3000000000 becomes 0 here, before the cast to 16 bits.
            rows.setNumber(row, column, qint16(integer(INT_MIN, INT_MAX)));
            return;
        case FieldType::Integer:
        case FieldType::Word:
            rows.setNumber(row, column, qint32(integer(LLONG_MIN, LLONG_MAX)));
            return;
        case FieldType::LargeInt:
            // Takes the text form that encodeCell writes as well as a plain number.
            if (token == JsonReader::Token::String) {
                rows.setNumber(row, column, json.string().toLongLong());
            } else {
                rows.setNumber(row, column, integer(LLONG_MIN, LLONG_MAX));
            }
            return;
        case FieldType::Boolean:
            rows.setNumber(row, column, token == JsonReader::Token::True ? 1 : 0);
            // Skipped after the token was used; this is where the word is compared in full, so
            // "trux" fails.
            json.skip();
            return;
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            rows.setReal(row, column,
                         token == JsonReader::Token::Number
                             ? JsonNumber::parse(json.number()).toDouble()
                             : (json.skip(), 0.0));
            return;
        case FieldType::Blob:
        case FieldType::Graphic: {
            const QString text =
                token == JsonReader::Token::String ? json.string() : (json.skip(), QString());
            rows.set(row, column, Value(QByteArray::fromBase64(text.toLatin1())));
            return;
        }
        case FieldType::Unknown: {
            // Tagged: small and rare, so the document classes read it.
            QByteArray item = "[";
            // The brackets make a document of whatever the cell holds: ["i32",5] becomes
            // [["i32",5]], and at(0) gives the pair back. A bare 5 parses too, and decodeValue
            // then raises because it has no tag.
            item += json.skip();
            item += ']';
            const QJsonDocument doc = QJsonDocument::fromJson(item);
            rows.set(row, column, decodeValue(doc.array().at(0)));
            return;
        }
        default:
            rows.setText(
                row, column,
                token == JsonReader::Token::String ? json.string() : (json.skip(), QString()));
            return;
    }
}

std::vector<FieldType> columnTypes(const QList<ProviderColumn>& columns) {
    std::vector<FieldType> types;
    for (const ProviderColumn& c : columns) {
        types.push_back(c.type);
    }
    return types;
}

// result.columns must be filled before the call, since the store is built from their types and
// each row is measured against their number.
void readRows(JsonReader& json, ProviderResult& result) {
    const std::vector<FieldType> types = columnTypes(result.columns);
    const int width = int(types.size());
    result.rows = RowStore(types);
    json.expect('[');
    bool firstRow = true;
    while (json.nextItem(firstRow)) {
        const int row = result.rows.appendRow();
        int cells = 0;
        if (json.peek() == JsonReader::Token::Array) {
            json.expect('[');
            bool firstCell = true;
            while (json.nextItem(firstCell)) {
                // Cells beyond the width are passed over but still counted, so a row of 5 in a
                // result of 3 columns is reported with its real number. A short row fails the same
                // check, and a row that is no array counts as 0 cells.
                if (cells < width) {
                    readCell(json, result.rows, row, cells, types[size_t(cells)]);
                } else {
                    json.skip();
                }
                ++cells;
            }
        } else {
            json.skip();
        }
        if (cells != width) {
            json.fail(QStringLiteral("fila de %1 columnas").arg(cells));
        }
    }
    result.rows.squeeze();
}

}  // namespace

// Reads one result object from the cursor and leaves whatever follows it to the caller. ok and
// error must not be null; they are written only when their keys appear, so an unset ok means that
// the answer had none. Unknown keys, and keys whose value is of the wrong kind, are skipped.
ProviderResult readResult(JsonReader& json, std::optional<bool>* ok, QString* error) {
    ProviderResult result;
    bool haveColumns = false;
    bool haveRows = false;
    QByteArrayView rowsBeforeColumns;
    json.expect('{');
    bool first = true;
    while (json.nextItem(first)) {
        const QString key = json.key();
        if (key == QLatin1String("ok")) {
            *ok = json.peek() == JsonReader::Token::True;
            json.skip();
        } else if (key == QLatin1String("error") && json.peek() == JsonReader::Token::String) {
            *error = json.string();
        } else if (key == QLatin1String("columns") && json.peek() == JsonReader::Token::Array) {
            // The column list is short, so the document classes read it; fromRawData lends them
            // the bytes without a copy.
            const QByteArrayView text = json.skip();
            result.columns = decodeColumns(
                QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size())).array());
            haveColumns = true;
        } else if (key == QLatin1String("rows") && json.peek() == JsonReader::Token::Array) {
            haveRows = true;
            if (haveColumns) {
                readRows(json, result);
            } else {
                // Cells cannot be read without their types, so only the place of the rows is kept.
                // It points into the same text, which is still there when the loop ends.
                rowsBeforeColumns = json.skip();
            }
        } else {
            json.skip();
        }
    }
    // Even an empty array is the two characters "[]", so a view with anything in it means that
    // rows were put off. A second reader goes over them now that the columns are known.
    if (!rowsBeforeColumns.isEmpty()) {
        JsonReader rows(rowsBeforeColumns);
        readRows(rows, result);
    } else if (!haveRows) {
        // With no rows in the answer the store still gets its columns, so an empty result has the
        // right shape.
        result.rows = RowStore(columnTypes(result.columns));
    }
    return result;
}

// The whole text is checked before the server's verdict counts, so a malformed answer raises as
// such even when it says "ok": false. Text after the object fails too: a second "{}" here, a stray
// letter already inside atEnd.
ProviderResult decodeResult(QByteArrayView body) {
    JsonReader json(body);
    std::optional<bool> ok;
    QString error;
    ProviderResult result = readResult(json, &ok, &error);
    if (!json.atEnd()) {
        json.fail(QStringLiteral("texto tras la respuesta"));
    }
    // An answer without "ok" counts as good. For a refusal without a text, the message is the one
    // WireClient::finish would give for status 200.
    if (!ok.value_or(true)) {
        throw DatabaseError(error.isEmpty() ? QStringLiteral("HTTP 200") : error);
    }
    return result;
}

// Written back to text so that both forms share one reader. QJsonObject keeps its keys sorted, so
// "columns" comes before "rows" and the rows are read in one pass.
ProviderResult decodeResult(const QJsonObject& body) {
    return decodeResult(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

}  // namespace zx::wire
