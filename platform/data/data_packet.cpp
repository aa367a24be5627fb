/*
 * Turns a dataset into an XML data packet and back, with kTypes pairing field types and type names
 * in both directions. Writing goes through the fields once, remembers which of them are stored,
 * and then gives each record an element whose attributes come from valueText(). Reading is a
 * single forward pass in which flags tell the current section, and parseValue() undoes valueText()
 * for the declared type. Field declarations must come before the rows, since a row is sized and
 * typed from the fields read so far.
 */
#include "platform/data/data_packet.h"

#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

struct PacketType {
    const char* name;
    const char* subtype;
    FieldType type;
};

// Read back in this order, so the first entry of a name without subtype wins.
const PacketType kTypes[] = {
    {"i2", nullptr, FieldType::SmallInt},
    {"i4", nullptr, FieldType::Integer},
    {"ui2", nullptr, FieldType::Word},
    {"i8", nullptr, FieldType::LargeInt},
    {"boolean", nullptr, FieldType::Boolean},
    {"r8", "Money", FieldType::Currency},
    {"r8", nullptr, FieldType::Float},
    {"date", nullptr, FieldType::Date},
    {"time", nullptr, FieldType::Time},
    {"dateTime", nullptr, FieldType::DateTime},
    {"string", "FixedChar", FieldType::FixedChar},
    {"string", nullptr, FieldType::String},
    {"string.uni", nullptr, FieldType::WideString},
    {"bin.hex", "Text", FieldType::Memo},
    {"bin.hex", "Graphics", FieldType::Graphic},
    {"bin.hex", "Binary", FieldType::Blob},
    {"bin.hex", nullptr, FieldType::Blob},
};

// Takes the first entry of the type, so Blob is written with subtype Binary although a second Blob
// entry without subtype exists for reading. A type that has no entry is written as string.uni and
// therefore comes back as WideString.
const PacketType& packetTypeOf(FieldType type) {
    for (const PacketType& t : kTypes) {
        if (t.type == type) {
            return t;
        }
    }
    static const PacketType unknown{"string.uni", nullptr, FieldType::WideString};
    return unknown;
}

QString pad(int v, int width) {
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}

QString dateText(DateTime v) {
    int y, m, d;
    v.decodeDate(y, m, d);
    return pad(y, 4) + pad(m, 2) + pad(d, 2);
}

// The milliseconds follow the seconds without a separator: 08:05:09 and 7 ms gives 08:05:09007,
// which parseTime() splits at position 8.
QString timeText(DateTime v) {
    int h, n, s, ms;
    v.decodeTime(h, n, s, ms);
    return pad(h, 2) + QLatin1Char(':') + pad(n, 2) + QLatin1Char(':') + pad(s, 2) + pad(ms, 3);
}

QString valueText(const Value& v, FieldType type) {
    switch (type) {
        case FieldType::Boolean:
            return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case FieldType::Float:
        case FieldType::Currency:
            // Seventeen significant digits are enough for any finite double to come back unchanged
            // when parsed.
            return QString::number(v.toDouble(), 'g', 17);
        case FieldType::Date:
            return dateText(v.toDateTime());
        case FieldType::Time:
            return timeText(v.toDateTime());
        case FieldType::DateTime: {
            const DateTime dt = v.toDateTime();
            return dateText(dt) + QLatin1Char('T') + timeText(dt);
        }
        case FieldType::Memo:
            // Base64 keeps line breaks and control characters out of the attribute; the text goes
            // through UTF-8 first, and parseValue() reverses both steps.
            return QString::fromLatin1(v.toText().toUtf8().toBase64());
        case FieldType::Blob:
        case FieldType::Graphic:
            return QString::fromLatin1(v.toBlob().toBase64());
        default:
            return v.toText();
    }
}

[[noreturn]] void bad(const QString& what) {
    throw DatabaseError(QStringLiteral("Invalid data packet: %1").arg(what));
}

// Expects exactly eight characters, so 20240229 splits into 2024, 02 and 29. The whole attribute
// text is passed along only for the message, since s may be just the date part of a date and time.
DateTime parseDate(QStringView s, const QString& whole) {
    bool ok1, ok2, ok3;
    const int y = s.mid(0, 4).toInt(&ok1);
    const int m = s.mid(4, 2).toInt(&ok2);
    const int d = s.mid(6, 2).toInt(&ok3);
    DateTime out;
    if (s.size() != 8 || !ok1 || !ok2 || !ok3 || !DateTime::tryEncodeDate(y, m, d, out)) {
        bad(QStringLiteral("'%1' is not a date").arg(whole));
    }
    return out;
}

double parseTime(QStringView s, const QString& whole) {
    bool ok1, ok2, ok3, ok4 = true;
    const int h = s.mid(0, 2).toInt(&ok1);
    const int n = s.mid(3, 2).toInt(&ok2);
    const int sec = s.mid(6, 2).toInt(&ok3);
    // Milliseconds are optional: with exactly eight characters ms is 0 and ok4 keeps its initial
    // true.
    const int ms = s.size() > 8 ? s.mid(8).toInt(&ok4) : 0;
    if (s.size() < 8 || !ok1 || !ok2 || !ok3 || !ok4 || h > 23 || n > 59 || sec > 59 || ms > 999) {
        bad(QStringLiteral("'%1' is not a time").arg(whole));
    }
    return DateTime::encodeTime(h, n, sec, ms).days();
}

// A case returns as soon as its text has parsed; breaking out of the switch leads to the bad()
// call at the end, which names the text and the type.
Value parseValue(const QString& text, FieldType type) {
    bool ok = true;
    switch (type) {
        case FieldType::SmallInt: {
            const int v = text.toInt(&ok);
            // Checked before the cast, because qint16(40000) would quietly become -25536.
            if (!ok || v < -32768 || v > 32767) {
                break;
            }
            return Value::fromInt16(qint16(v));
        }
        case FieldType::Integer:
        case FieldType::Word: {
            const int v = text.toInt(&ok);
            if (!ok) {
                break;
            }
            return Value(v);
        }
        case FieldType::LargeInt: {
            const qint64 v = text.toLongLong(&ok);
            if (!ok) {
                break;
            }
            return Value(v);
        }
        case FieldType::Boolean:
            if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
                return Value(true);
            }
            if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                return Value(false);
            }
            ok = false;
            break;
        case FieldType::Float:
        case FieldType::Currency: {
            // The C locale takes a point as decimal separator, matching what QString::number()
            // wrote, whatever the user's regional settings are.
            const double v = QLocale::c().toDouble(text, &ok);
            if (!ok) {
                break;
            }
            return Value(v);
        }
        case FieldType::Date:
            return Value(parseDate(text, text));
        case FieldType::Time:
            return Value(DateTime(parseTime(text, text)));
        case FieldType::DateTime: {
            // The T is optional: 20240229 alone is that day at midnight, while 20240229T06:00:00
            // is cut at index 8 into a date and a time.
            const qsizetype t = text.indexOf(QLatin1Char('T'));
            const DateTime date = parseDate(QStringView(text).left(t < 0 ? text.size() : t), text);
            // With a date of -2 days and 0.25 for 06:00 the result is -2.25, whose whole part
            // still names the day.
            const double time = t < 0 ? 0.0 : parseTime(QStringView(text).mid(t + 1), text);
            // Before 1899-12-30 the time of day counts away from zero.
            return Value(DateTime(date.days() < 0 ? date.days() - time : date.days() + time));
        }
        case FieldType::Memo:
            return Value(QString::fromUtf8(QByteArray::fromBase64(text.toLatin1())));
        case FieldType::Blob:
        case FieldType::Graphic:
            return Value(QByteArray::fromBase64(text.toLatin1()));
        default:
            return Value(text);
    }
    bad(QStringLiteral("'%1' is not a value of type %2").arg(text, fieldTypeName(type)));
}

}  // namespace

QByteArray writeDataPacket(const Dataset& dataset) {
    // The declaration is put in by hand, since the stream writer adds none unless
    // writeStartDocument() is called; the elements collect in body and are appended at the end.
    QByteArray out("<?xml version=\"1.0\" standalone=\"yes\"?>  ");
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    // Positions of the stored fields in the dataset. Leaving out calculated fields opens gaps, so
    // the rows below index each record through this list: with fields A, B (calculated) and C it
    // holds 0 and 2.
    std::vector<int> saved;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const Field& f = dataset.field(i);
        if (f.isCalculated()) {
            continue;  // calculated fields are worked out again, never stored
        }
        saved.push_back(i);
        const PacketType& t = packetTypeOf(f.dataType());
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), f.fieldName());
        xml.writeAttribute(QStringLiteral("fieldtype"), QString::fromLatin1(t.name));
        if (f.required()) {
            xml.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
        }
        if (t.subtype) {
            xml.writeAttribute(QStringLiteral("SUBTYPE"), QString::fromLatin1(t.subtype));
        }
        // For wide strings WIDTH is twice the size: 10 is written as 20 and halved again by
        // readDataPacket(). Types outside these two branches get no WIDTH, which reads back as
        // size 0.
        if (f.dataType() == FieldType::String || f.dataType() == FieldType::FixedChar) {
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.size()));
        } else if (f.dataType() == FieldType::WideString || f.dataType() == FieldType::Unknown) {
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(2 * std::max(f.size(), 0)));
        }
    }
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    // Walks the records in their linked order, whether or not the filter shows them, so a filtered
    // dataset is still saved whole.
    dataset.forEachRecord([&](const Record& row) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (int i : saved) {
            const Value& v = row[size_t(i)];
            // A null is stored as a missing attribute; the reader starts each row with nulls, so
            // it comes back unchanged.
            if (!v.isNullOrEmpty()) {
                const Field& f = dataset.field(i);
                xml.writeAttribute(f.fieldName(), valueText(v, f.dataType()));
            }
        }
    });
    xml.writeEndElement();
    xml.writeEndElement();
    return out + body;
}

void saveDataPacket(const Dataset& dataset, const QString& path) {
    const QByteArray packet = writeDataPacket(dataset);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target in commit(). The conditions
    // short-circuit, so after a failed open or a short write commit() is not reached and an
    // existing file keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(packet) != packet.size() || !file.commit()) {
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    }
}

DataPacket readDataPacket(const QByteArray& packet) {
    DataPacket result;
    QXmlStreamReader xml(packet);
    bool seenPacket = false;
    bool inFields = false;
    bool inRows = false;
    // atEnd() also turns true after a parse error, so broken XML leaves the loop and is reported
    // below through hasError().
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("FIELDS")) {
                inFields = false;
            } else if (xml.name() == QLatin1String("ROWDATA")) {
                inRows = false;
            }
            continue;
        }
        if (!xml.isStartElement()) {
            continue;
        }
        const auto name = xml.name();
        const QXmlStreamAttributes attrs = xml.attributes();
        if (name == QLatin1String("DATAPACKET")) {
            seenPacket = true;
        } else if (!seenPacket) {
            bad(QStringLiteral("DATAPACKET expected"));
        } else if (name == QLatin1String("FIELDS")) {
            inFields = true;
        } else if (name == QLatin1String("ROWDATA")) {
            inRows = true;
        } else if (name == QLatin1String("FIELD") && inFields) {
            FieldDef def;
            def.name = attrs.value(QLatin1String("attrname")).toString();
            const QString type = attrs.value(QLatin1String("fieldtype")).toString();
            const QString subtype = attrs.value(QLatin1String("SUBTYPE")).toString();
            for (const PacketType& t : kTypes) {
                // An entry without subtype accepts any subtype, which is why the specific entries
                // have to stand first in kTypes: r8 with Money is Currency, r8 with anything else
                // is Float.
                if (type == QLatin1String(t.name) &&
                    (!t.subtype || subtype == QLatin1String(t.subtype))) {
                    def.type = t.type;
                    break;
                }
            }
            if (def.name.isEmpty() || def.type == FieldType::Unknown) {
                bad(QStringLiteral("field '%1' of type '%2'").arg(def.name, type));
            }
            const int width = attrs.value(QLatin1String("WIDTH")).toInt();
            def.size = def.type == FieldType::WideString ? width / 2 : width;
            def.required = attrs.value(QLatin1String("required")) == QLatin1String("true");
            result.fields.append(def);
        } else if (name == QLatin1String("ROW") && inRows) {
            Record row(size_t(result.fields.size()), Value::null());
            for (const QXmlStreamAttribute& a : attrs) {
                for (qsizetype i = 0; i < result.fields.size(); ++i) {
                    // Names are compared exactly, letter case included, and an attribute that
                    // names no declared field is ignored.
                    if (result.fields[i].name == a.name()) {
                        row[size_t(i)] = parseValue(a.value().toString(), result.fields[i].type);
                        break;
                    }
                }
            }
            result.rows.push_back(std::move(row));
        }
    }
    if (xml.hasError()) {
        bad(xml.errorString());
    }
    if (!seenPacket) {
        bad(QStringLiteral("DATAPACKET expected"));
    }
    return result;
}

}  // namespace zx
