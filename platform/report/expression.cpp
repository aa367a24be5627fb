/*
 * Reads and evaluates report expressions in one pass, with no tree in between, and turns the
 * values into display text. expandText cuts the bracketed parts out of a memo text, hands them to
 * evaluateExpression and puts the results through formatValue. The parser descends from sum to
 * product to primary, and parentheses and function arguments lead back to sum. Since names are
 * looked up and functions called while reading, a syntax error further on is raised after the
 * earlier calls have run.
 */
#include "platform/report/expression.h"

#include <QList>
#include <QVariant>

#include "platform/data/dataset.h"
#include "platform/report/report.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx::report {

namespace {

// Holds the expression by reference, so the text must outlive the parser. evaluateExpression keeps
// to this by parsing in the same statement that builds it.
class Parser {
  public:
    Parser(Report& report, const QString& text) : report_(report), text_(text) {}

    Value parse() {
        Value v = sum();
        skipBlanks();
        // Anything left after a complete expression is an error: 1e5 reads as the number 1 and
        // fails here on the e5.
        if (pos_ < text_.size())
            fail();
        return v;
    }

  private:
    // Being noreturn, it lets quoted and primary end in a call to it without returning a value.
    [[noreturn]] void fail() const {
        throw Error(QStringLiteral("Expresión no válida: %1").arg(text_));
    }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }

    // Blanks are passed even when c does not follow, so a caller can try one sign after another.
    bool take(QChar c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // One text operand is enough to make + join, so order matters: 1 + 2 + 'a' adds and then
    // joins, while 'a' + 1 + 2 joins twice. Otherwise both sides are converted to double, texts
    // under - * / included.
    static Value combine(const Value& a, QChar op, const Value& b) {
        if (op == '+' && (a.isText() || b.isText()))
            return Value(a.toText() + b.toText());
        double x = a.toDouble(), y = b.toDouble();
        switch (op.unicode()) {
            case '+':
                return Value(x + y);
            case '-':
                return Value(x - y);
            case '*':
                return Value(x * y);
            default:
                return Value(x / y);
        }
    }

    // Folds from the left as it reads: 10 - 4 - 3 becomes 6 - 3, then 3. Taking its terms from
    // product is what makes * and / bind tighter.
    Value sum() {
        Value v = product();
        for (;;) {
            if (take('+'))
                v = combine(v, '+', product());
            else if (take('-'))
                v = combine(v, '-', product());
            else
                return v;
        }
    }

    Value product() {
        Value v = primary();
        for (;;) {
            if (take('*'))
                v = combine(v, '*', primary());
            else if (take('/'))
                v = combine(v, '/', primary());
            else
                return v;
        }
    }

    // Reads without skipBlanks, so blanks inside the quotes are kept. A missing closing quote is
    // an error.
    QString quoted(QChar quote) {
        // The opening quote is taken; a doubled quote stands for one.
        QString out;
        while (pos_ < text_.size()) {
            QChar c = text_[pos_++];
            if (c == quote) {
                if (pos_ < text_.size() && text_[pos_] == quote) {
                    out += quote;
                    ++pos_;
                    continue;
                }
                return out;
            }
            out += c;
        }
        fail();
    }

    Value primary() {
        skipBlanks();
        if (pos_ >= text_.size())
            fail();
        QChar c = text_[pos_];
        if (c == '(') {
            ++pos_;
            Value v = sum();
            if (!take(')'))
                fail();
            return v;
        }
        // The minus takes a single primary, so -2 * 3 is read as (-2) * 3.
        if (c == '-') {
            ++pos_;
            return Value(-primary().toDouble());
        }
        if (c == '\'') {
            ++pos_;
            return Value(quoted('\''));
        }
        if (c.isDigit()) {
            int start = pos_;
            while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == '.'))
                ++pos_;
            bool ok = false;
            double d = text_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok)
                fail();
            return Value(d);
        }
        if (c.isLetter() || c == '_') {
            int start = pos_;
            while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == '_'))
                ++pos_;
            QString name = text_.mid(start, pos_ - start);
            // The dot must follow the name directly, whereas take allows blanks before a
            // parenthesis. A name with neither is a variable.
            if (pos_ < text_.size() && text_[pos_] == '.')
                return fieldValue(name);
            if (take('('))
                return call(name);
            return report_.variable(name);
        }
        fail();
    }

    // Called with pos_ on the dot. The quoted form admits field names with blanks or signs, at
    // which the bare form stops.
    Value fieldValue(const QString& link) {
        ++pos_;  // the dot
        QString field;
        if (pos_ < text_.size() && text_[pos_] == '"') {
            ++pos_;
            field = quoted('"');
        } else {
            int start = pos_;
            while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == '_'))
                ++pos_;
            field = text_.mid(start, pos_ - start);
        }
        Dataset* dataset = report_.datasetLink(link);
        if (!dataset)
            throw Error(QStringLiteral("Conjunto de datos desconocido: %1").arg(link));
        Field* f = dataset->findField(field);
        if (!f)
            throw Error(QStringLiteral("Campo no encontrado: %1.\"%2\"").arg(link, field));
        return f->value();
    }

    Value call(const QString& name) {
        QList<Value> args;
        // Trying the closing parenthesis first allows a call without arguments. After a comma an
        // argument is due, so f(1,) fails in primary.
        if (!take(')')) {
            do {
                args.append(sum());
            } while (take(','));
            if (!take(')'))
                fail();
        }
        return report_.callFunction(name, args);
    }

    Report& report_;
    const QString& text_;
    int pos_ = 0;
};

QString formatNumber(const Value& value, const QString& pattern) {
    if (!pattern.startsWith(QLatin1Char('%')))
        return formatFloat(pattern, value.toDouble());
    // The pattern's last character picks the argument's type: "%5d" gets a 64-bit integer, "%.2f"
    // a double.
    QChar kind = pattern.isEmpty() ? QChar() : pattern.back().toLower();
    QVariant arg;
    if (kind == 'd' || kind == 'x')
        arg = QVariant::fromValue(value.toInt64());
    else if (kind == 's')
        arg = value.toText();
    else
        arg = value.toDouble();
    return formatText(pattern, {arg});
}

}  // namespace

Value evaluateExpression(Report& report, const QString& expression) {
    return Parser(report, expression).parse();
}

QString formatValue(const Value& value, const DisplayFormat& format) {
    if (value.isNullOrEmpty())
        return {};
    switch (format.kind) {
        case DisplayFormat::Kind::Number:
            return formatNumber(value, format.pattern);
        case DisplayFormat::Kind::Date:
            return formatDateTime(format.pattern, value.toDateTime());
        case DisplayFormat::Kind::None:
            break;
    }
    return value.toText();
}

QString expandText(Report& report, const QString& text, const DisplayFormat& format) {
    int open = text.indexOf(QLatin1Char('['));
    if (open < 0)
        return text;
    QString out;
    int from = 0;
    while (open >= 0) {
        // Brackets nest: [a[b]] is one expression.
        int depth = 0, close = -1;
        for (int i = open; i < text.size(); ++i) {
            if (text[i] == '[')
                ++depth;
            else if (text[i] == ']' && --depth == 0) {
                close = i;
                break;
            }
        }
        if (close < 0)
            break;
        // For "Total: [n] u", open is 7 and close is 9, so "n" is evaluated and copying resumes at
        // 10. The search goes on in the original text, so brackets within a value are not
        // expanded. An unclosed bracket ends the loop and is copied as it stands.
        out += text.mid(from, open - from);
        out +=
            formatValue(evaluateExpression(report, text.mid(open + 1, close - open - 1)), format);
        from = close + 1;
        open = text.indexOf(QLatin1Char('['), from);
    }
    out += text.mid(from);
    return out;
}

}  // namespace zx::report
