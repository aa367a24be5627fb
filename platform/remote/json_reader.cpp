/*
 * Walks JSON text with one forward-moving cursor, so a large answer can be taken value by value
 * without building a document. Callers look at the next value's kind with peek and take it with
 * string, number or skip; a container is opened with expect or consume and walked with nextItem,
 * with key before each value of an object. The text is borrowed, so it must outlive the reader and
 * the views it hands out. JsonNumber turns the text that number returns into an integer or a
 * double.
 */
#include "platform/remote/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/runtime/exceptions.h"

namespace zx::wire {

void JsonReader::fail(const QString& what) const {
    throw Error(QStringLiteral("Respuesta mal formada del servidor de aplicaciones: %1").arg(what));
}

void JsonReader::blanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
        ++p_;
    }
}

// Judges by the first character alone and leaves the cursor on it, so it can be called again
// without losing anything. A word such as "nul" counts as Null here and fails later, when literal
// compares it.
JsonReader::Token JsonReader::peek() {
    blanks();
    if (p_ >= end_) {
        return Token::End;
    }
    switch (*p_) {
        case 'n':
            return Token::Null;
        case 't':
            return Token::True;
        case 'f':
            return Token::False;
        case '"':
            return Token::String;
        case '[':
            return Token::Array;
        case '{':
            return Token::Object;
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) {
                return Token::Number;
            }
            fail(QStringLiteral("carácter '%1'").arg(QChar::fromLatin1(*p_)));
    }
}

void JsonReader::expect(char c) {
    if (!consume(c)) {
        fail(QStringLiteral("se esperaba '%1'").arg(QChar::fromLatin1(c)));
    }
}

bool JsonReader::consume(char c) {
    blanks();
    if (p_ < end_ && *p_ == c) {
        ++p_;
        return true;
    }
    return false;
}

// Takes the closing bracket itself, so callers must not consume it again; first has to be true
// just after the opening bracket. Reading "[1,2]" gives true, true (past the comma) and false. In
// "[1,]" the comma gives true, and the read that follows fails on the bracket.
bool JsonReader::nextItem(bool& first) {
    blanks();
    if (p_ < end_ && (*p_ == ']' || *p_ == '}')) {
        ++p_;
        return false;
    }
    if (!first) {
        expect(',');
    }
    first = false;
    return true;
}

void JsonReader::literal(const char* word) {
    const size_t n = std::strlen(word);
    // The length left is checked first, which keeps memcmp inside the text.
    if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) {
        fail(QStringLiteral("valor desconocido"));
    }
    p_ += n;
}

QString JsonReader::string() {
    if (peek() != Token::String) {
        fail(QStringLiteral("se esperaba un texto"));
    }
    ++p_;
    const char* start = p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\\') {
        ++p_;
    }
    if (p_ >= end_) {
        fail(QStringLiteral("texto sin terminar"));
    }
    if (*p_ == '"') {
        // The length is taken while the cursor is on the closing quote; the increment then steps
        // past it.
        return QString::fromUtf8(start, p_++ - start);
    }
    // With escapes: plain runs in UTF-8, escapes as UTF-16 units (a pair of
    // \u escapes makes one character beyond the basic plane).
    QString out = QString::fromUtf8(start, p_ - start);
    while (true) {
        if (p_ >= end_) {
            fail(QStringLiteral("texto sin terminar"));
        }
        if (*p_ == '"') {
            ++p_;
            return out;
        }
        if (*p_ != '\\') {
            const char* run = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\') {
                ++p_;
            }
            out += QString::fromUtf8(run, p_ - run);
            continue;
        }
        if (++p_ >= end_) {
            fail(QStringLiteral("texto sin terminar"));
        }
        const char e = *p_++;
        switch (e) {
            case '"':
            case '\\':
            case '/':
                out += QChar::fromLatin1(e);
                break;
            case 'b':
                out += QChar(0x08);
                break;
            case 'f':
                out += QChar(0x0c);
                break;
            case 'n':
                out += QChar(0x0a);
                break;
            case 'r':
                out += QChar(0x0d);
                break;
            case 't':
                out += QChar(0x09);
                break;
            case 'u': {
                if (end_ - p_ < 4) {
                    fail(QStringLiteral("escape \\u incompleto"));
                }
                unsigned unit = 0;
                const auto [next, ec] = std::from_chars(p_, p_ + 4, unit, 16);
                // from_chars stops at the first character that is no hex digit, so next shows
                // whether all four were read: "00e9" gives U+00E9, while "00g1" stops after two
                // and fails.
                if (ec != std::errc() || next != p_ + 4) {
                    fail(QStringLiteral("escape \\u inválido"));
                }
                p_ += 4;
                out += QChar(char16_t(unit));
                break;
            }
            default:
                fail(QStringLiteral("escape '\\%1'").arg(QChar::fromLatin1(e)));
        }
    }
}

QString JsonReader::key() {
    QString k = string();
    expect(':');
    return k;
}

// Collects a run of characters that numbers are made of, without checking their order: "1-2" is
// taken whole here, and JsonNumber::parse rejects it.
QByteArrayView JsonReader::number() {
    if (peek() != Token::Number) {
        fail(QStringLiteral("se esperaba un número"));
    }
    const char* start = p_;
    while (p_ < end_ && (*p_ == '+' || *p_ == '-' || *p_ == '.' || *p_ == 'e' || *p_ == 'E' ||
                         (*p_ >= '0' && *p_ <= '9'))) {
        ++p_;
    }
    return QByteArrayView(start, p_ - start);
}

// The view starts at the value's first character, after blanks, and ends with its last. Containers
// recurse; strings are decoded and dropped, so their escapes are still checked.
QByteArrayView JsonReader::skip() {
    const Token t = peek();
    const char* start = p_;
    switch (t) {
        case Token::Null:
            literal("null");
            break;
        case Token::True:
            literal("true");
            break;
        case Token::False:
            literal("false");
            break;
        case Token::Number:
            number();
            break;
        case Token::String:
            string();
            break;
        case Token::Array: {
            ++p_;
            bool first = true;
            while (nextItem(first)) {
                skip();
            }
            break;
        }
        case Token::Object: {
            ++p_;
            bool first = true;
            while (nextItem(first)) {
                key();
                skip();
            }
            break;
        }
        case Token::End:
            fail(QStringLiteral("fin inesperado"));
    }
    return QByteArrayView(start, p_ - start);
}

JsonNumber JsonNumber::parse(QByteArrayView text) {
    JsonNumber n;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const bool plain =
        std::find_if(begin, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
    if (plain) {
        // A failed attempt falls through to the double: 9223372036854775808 is one more than
        // qint64 holds, so it ends up in real with integral false.
        const auto [next, ec] = std::from_chars(begin, end, n.integer);
        if (ec == std::errc() && next == end) {
            n.integral = true;
            return n;
        }
    }
    const auto [next, ec] = std::from_chars(begin, end, n.real);
    if (ec != std::errc() || next != end) {
        throw Error(
            QStringLiteral("Respuesta mal formada del servidor de aplicaciones: número '%1'")
                .arg(QString::fromLatin1(text)));
    }
    return n;
}

// Both limits are inclusive. A double counts when it is whole, so "1e3" gives 1000 and "1.5" gives
// fallback. double(high) rounds the largest qint64 up to 2^63, which the last test alone would let
// through; the >= test before it keeps that value from the cast.
qint64 JsonNumber::toInteger(qint64 low, qint64 high, qint64 fallback) const {
    if (integral) {
        return integer >= low && integer <= high ? integer : fallback;
    }
    // Doubles past 2^63 do not fit; the bounds below are exact doubles.
    if (!std::isfinite(real) || real != std::trunc(real) || real < double(low) ||
        real >= -double(std::numeric_limits<qint64>::min()) || real > double(high)) {
        return fallback;
    }
    return qint64(real);
}

}  // namespace zx::wire
