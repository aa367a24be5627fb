#include "platform/data/value_compare.h"

#include <cstring>

#include "platform/runtime/exceptions.h"

namespace zx {

CompareClass compareClassOf(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::LargeInt:
        case FieldType::Boolean:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            return CompareClass::Number;
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::WideString:
        case FieldType::Memo:
            return CompareClass::Text;
        default:
            return CompareClass::Other;
    }
}

bool tryNumber(const Value& value, double& out) {
    if (value.isNullOrEmpty() || value.type() == ValueType::Blob || value.isArray()) {
        return false;
    }
    if (value.isText()) {
        try {
            out = value.toDouble();
        } catch (const Error&) {
            return false;
        }
        return true;
    }
    out = value.toDouble();
    return true;
}

QString comparableText(const Value& value, FieldType type, bool caseInsensitive) {
    QString text = value.isArray() ? QString() : value.toText();
    if (type == FieldType::FixedChar) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char(' ')) {
            --end;
        }
        text.truncate(end);
    }
    return caseInsensitive ? text.toCaseFolded() : text;
}

void appendKeyPart(QByteArray& key, const Value& value, FieldType type, bool caseInsensitive) {
    if (value.isNullOrEmpty()) {
        key.append('N');
        return;
    }
    switch (compareClassOf(type)) {
        case CompareClass::Number: {
            double d = 0;
            if (!tryNumber(value, d) || d != d) {
                key.append('X');
                return;
            }
            if (d == 0.0) {
                d = 0.0;  // -0 and 0 are one number
            }
            char bytes[sizeof d];
            std::memcpy(bytes, &d, sizeof d);
            key.append('D');
            key.append(bytes, sizeof bytes);
            return;
        }
        case CompareClass::Text:
        case CompareClass::Other: {
            // The common texts (codes, ASCII names) are folded straight into
            // the key; comparableText makes the same key for every text.
            const QString raw = value.isArray() ? QString() : value.toText();
            qsizetype end = raw.size();
            if (type == FieldType::FixedChar) {
                while (end > 0 && raw[end - 1] == QLatin1Char(' ')) {
                    --end;
                }
            }
            const char16_t* chars = reinterpret_cast<const char16_t*>(raw.utf16());
            bool ascii = true;
            for (qsizetype i = 0; ascii && i < end; ++i) {
                ascii = chars[i] < 0x80;
            }
            if (!ascii) {
                const QString text = comparableText(value, type, caseInsensitive);
                const qint32 size = qint32(text.size());
                key.append('T');
                key.append(reinterpret_cast<const char*>(&size), sizeof size);
                key.append(reinterpret_cast<const char*>(text.utf16()), size * 2);
                return;
            }
            const qint32 size = qint32(end);
            key.append('T');
            key.append(reinterpret_cast<const char*>(&size), sizeof size);
            const qsizetype at = key.size();
            key.resize(at + end * 2);
            char* out = key.data() + at;
            for (qsizetype i = 0; i < end; ++i) {
                char16_t c = chars[i];
                if (caseInsensitive && c >= u'A' && c <= u'Z') {
                    c = char16_t(c + (u'a' - u'A'));
                }
                std::memcpy(out + 2 * i, &c, sizeof c);
            }
            return;
        }
    }
}

}  // namespace zx
