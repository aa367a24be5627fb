#pragma once

#include <QByteArrayView>
#include <QString>

namespace zx::wire {

// A forward reader over JSON text, for answers too big to hold as a
// document beside what is made of them. Every fault raises Error
// ("Respuesta mal formada del servidor de aplicaciones: ...").
class JsonReader {
  public:
    enum class Token { Null, True, False, Number, String, Array, Object, End };

    explicit JsonReader(QByteArrayView text) : p_(text.data()), end_(p_ + text.size()) {}

    Token peek();  // the kind of the next value, after blanks
    bool atEnd() { return peek() == Token::End; }
    void expect(char c);         // that character, after blanks
    bool consume(char c);        // that character if it comes next
    bool nextItem(bool& first);  // inside [ ] or { }: true while items follow
    QString string();            // the next value, which must be a string
    QString key();               // an object's key and its ':'
    QByteArrayView number();     // the next value's text, which must be a number
    QByteArrayView skip();       // the next value, whatever it is; its text

    [[noreturn]] void fail(const QString& what) const;

  private:
    void blanks();
    void literal(const char* word);

    const char* p_;
    const char* end_;
};

// A number's text as the JSON document classes read it: an integer when it
// has no fraction and fits, otherwise a double.
struct JsonNumber {
    bool integral = false;
    qint64 integer = 0;
    double real = 0;
    static JsonNumber parse(QByteArrayView text);
    double toDouble() const { return integral ? double(integer) : real; }
    // The integer when the number is one (a double with no fraction that
    // fits counts), otherwise fallback.
    qint64 toInteger(qint64 low, qint64 high, qint64 fallback) const;
};

}  // namespace zx::wire
