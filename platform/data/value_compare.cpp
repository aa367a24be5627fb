/*
 * Sorts field types into classes of comparison and brings values into the matching form: a double,
 * a text without padding, or bytes of a hash key. In appendKeyPart the field's type, not the
 * value's, picks the branch, and tryNumber or comparedLength then supplies the content. The text
 * branch has to stay in step with comparableText, or a hash lookup would miss what a direct
 * comparison finds.
 */
#include "platform/data/value_compare.h"

#include <algorithm>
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

// Blobs and arrays are turned away before any conversion. A text may fail to convert, so its error
// is caught here and out keeps its old value.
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

namespace {

// The length of a text as it compares: a fixed-length text without its
// padding.
qsizetype comparedLength(const QString& text, FieldType type) {
    qsizetype end = text.size();
    if (type == FieldType::FixedChar) {
        while (end > 0 && text[end - 1] == QLatin1Char(' ')) {
            --end;
        }
    }
    return end;
}

}  // namespace

QString comparableText(const Value& value, FieldType type, bool caseInsensitive) {
    QString text = value.isArray() ? QString() : value.toText();
    text.truncate(comparedLength(text, type));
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
            // NaN is unequal even to itself, so it shares the part X with texts that are no
            // number.
            if (!tryNumber(value, d) || d != d) {
                key.append('X');
                return;
            }
            if (d == 0.0) {
                // -0.0 passes the test above and is overwritten, because its sign bit would
                // otherwise change the key's bytes.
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
            // The key of comparableText's text. An ASCII text (codes, most
            // names) is folded on its way into the key, without a copy.
            const QString raw = value.isArray() ? QString() : value.toText();
            const qsizetype length = comparedLength(raw, type);
            const char16_t* chars = reinterpret_cast<const char16_t*>(raw.utf16());
            const bool ascii =
                std::all_of(chars, chars + length, [](char16_t c) { return c < 0x80; });
            const QString folded =
                caseInsensitive && !ascii ? raw.left(length).toCaseFolded() : QString();
            // Text beyond ASCII was folded whole, possibly to another length, so pointer and size
            // both move to the folded copy.
            if (!folded.isNull()) {
                chars = reinterpret_cast<const char16_t*>(folded.utf16());
            }
            const qint32 size = qint32(folded.isNull() ? length : folded.size());
            // The length ahead of the characters keeps joined parts apart: "AB" then "C" differs
            // from "A" then "BC". "AB" takes 1 + 4 + 2 * 2 = 9 bytes.
            key.append('T');
            key.append(reinterpret_cast<const char*>(&size), sizeof size);
            const qsizetype at = key.size();
            key.resize(at + qsizetype(size) * 2);
            char* out = key.data() + at;
            for (qint32 i = 0; i < size; ++i) {
                char16_t c = chars[i];
                if (caseInsensitive && c >= u'A' && c <= u'Z') {
                    c = char16_t(c + (u'a' - u'A'));
                }
                // Copied as bytes because the characters can start at an odd offset, such as 5 in
                // a fresh key.
                std::memcpy(out + 2 * i, &c, sizeof c);
            }
            return;
        }
    }
}

}  // namespace zx
