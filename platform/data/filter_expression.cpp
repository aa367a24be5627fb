/*
 * Turns filter text into a tree and tests rows against it. Tokenizer splits the text, Parser
 * builds a tree whose leaves are comparisons, bind resolves field names to column indexes and
 * decides for each comparison whether it runs on numbers or on text, and matches then walks the
 * tree for one row. Constants are converted and case-folded at bind time so that this isn't
 * repeated per row. Binding edits a deep copy and swaps it in, which lets copied expressions share
 * nodes.
 */
#include "platform/data/filter_expression.h"

#include <QLocale>

#include "platform/data/dataset.h"
#include "platform/data/value_compare.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// The kind decides which members count: name, field, type and calculated for a FieldRef, number
// for a Number, text and foldedText for a Text. Until bind, field is -1 and foldedText is empty.
struct Operand {
    enum Kind { FieldRef, Number, Text } kind = Number;
    QString name;  // as written, for messages and binding
    int field = -1;
    FieldType type = FieldType::Unknown;
    bool calculated = false;
    double number = 0;
    QString text;
    QString foldedText;
};

enum class Mode { Numeric, Textual };

}  // namespace

// And and Or use both children, Not uses left and leaves right null, and a Compare has no children
// but uses a, op, b and mode. The mode is meaningful only after bind.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::shared_ptr<Node> left;
    std::shared_ptr<Node> right;
    Operand a;
    Operand b;
    Op op = Op::Eq;
    Mode mode = Mode::Textual;
};

namespace {

using NodePtr = std::shared_ptr<FilterExpression::Node>;

[[noreturn]] void syntaxError(const QString& message) {
    throw DatabaseError(message);
}

// For operators and keywords, text keeps the written form, which serves error messages.
struct Token {
    enum Kind { End, LParen, RParen, Operator, Name, Number, Text, And, Or, Not, Minus } kind = End;
    QString text;
    Op op = Op::Eq;
};

class Tokenizer {
  public:
    // Keeps a reference, so the text must outlive the tokenizer.
    explicit Tokenizer(const QString& text) : s_(text) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        for (;;) {
            Token t = next();
            tokens.push_back(t);
            if (t.kind == Token::End) {
                return tokens;
            }
        }
    }

  private:
    Token next() {
        while (i_ < s_.size() && s_[i_].isSpace()) {
            ++i_;
        }
        Token t;
        if (i_ >= s_.size()) {
            return t;
        }
        const QChar c = s_[i_];
        if (c == QLatin1Char('(')) {
            ++i_;
            t.kind = Token::LParen;
            return t;
        }
        if (c == QLatin1Char(')')) {
            ++i_;
            t.kind = Token::RParen;
            return t;
        }
        // A minus is a token of its own, which operand() joins to the number after it. The sign in
        // an exponent, as in 1e-5, is taken further down with the digits.
        if (c == QLatin1Char('-')) {
            ++i_;
            t.kind = Token::Minus;
            return t;
        }
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char('!')) {
            return op();
        }
        if (c == QLatin1Char('\'')) {
            return quoted();
        }
        // A name written in brackets or double quotes may contain blanks and is not checked for
        // keywords: [Not] is a field, NOT an operator.
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const qsizetype end = s_.indexOf(close, i_ + 1);
            if (end < 0) {
                syntaxError(QStringLiteral("Unterminated field name"));
            }
            t.kind = Token::Name;
            t.text = s_.mid(i_ + 1, end - i_ - 1);
            i_ = end + 1;
            return t;
        }
        // The scan is loose: 1.2.3 or 1e becomes one Number token, and operand() rejects it when
        // the conversion fails.
        if (c.isDigit() || c == QLatin1Char('.')) {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == QLatin1Char('.'))) {
                ++i_;
            }
            if (i_ < s_.size() && (s_[i_] == QLatin1Char('e') || s_[i_] == QLatin1Char('E'))) {
                ++i_;
                if (i_ < s_.size() && (s_[i_] == QLatin1Char('+') || s_[i_] == QLatin1Char('-'))) {
                    ++i_;
                }
                while (i_ < s_.size() && s_[i_].isDigit()) {
                    ++i_;
                }
            }
            t.kind = Token::Number;
            t.text = s_.mid(start, i_ - start);
            return t;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == QLatin1Char('_'))) {
                ++i_;
            }
            t.text = s_.mid(start, i_ - start);
            if (t.text.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0) {
                t.kind = Token::And;
            } else if (t.text.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0) {
                t.kind = Token::Or;
            } else if (t.text.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0) {
                t.kind = Token::Not;
            } else {
                t.kind = Token::Name;
            }
            return t;
        }
        syntaxError(QStringLiteral("Invalid filter expression character: '%1'").arg(c));
    }

    Token op() {
        Token t;
        t.kind = Token::Operator;
        const QChar c = s_[i_];
        // At the end of the text d is a null QChar, which matches none of the pairs. Pairs are
        // tested before single characters, or <= would be read as < followed by a stray =.
        const QChar d = i_ + 1 < s_.size() ? s_[i_ + 1] : QChar();
        if (c == QLatin1Char('<') && d == QLatin1Char('>')) {
            t.op = Op::Ne;
        } else if (c == QLatin1Char('!') && d == QLatin1Char('=')) {
            t.op = Op::Ne;
        } else if (c == QLatin1Char('<') && d == QLatin1Char('=')) {
            t.op = Op::Le;
        } else if (c == QLatin1Char('>') && d == QLatin1Char('=')) {
            t.op = Op::Ge;
        } else if (c == QLatin1Char('!')) {
            syntaxError(QStringLiteral("Invalid filter expression character: '!'"));
        } else {
            t.op = c == QLatin1Char('=') ? Op::Eq : c == QLatin1Char('<') ? Op::Lt : Op::Gt;
            t.text = c;
            ++i_;
            return t;
        }
        t.text = s_.mid(i_, 2);
        i_ += 2;
        return t;
    }

    Token quoted() {
        Token t;
        t.kind = Token::Text;
        ++i_;
        for (;;) {
            if (i_ >= s_.size()) {
                syntaxError(QStringLiteral("Unterminated string constant"));
            }
            // A doubled quote stands for one quote character: 'O''Brien' gives O'Brien. The pair
            // has to be tested before a single quote may end the string.
            if (s_[i_] == QLatin1Char('\'')) {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('\'')) {
                    t.text += QLatin1Char('\'');
                    i_ += 2;
                    continue;
                }
                ++i_;
                return t;
            }
            t.text += s_[i_++];
        }
    }

    const QString& s_;
    qsizetype i_ = 0;
};

QString describe(const Token& t) {
    switch (t.kind) {
        case Token::End:
            return QStringLiteral("end of expression");
        case Token::LParen:
            return QStringLiteral("'('");
        case Token::RParen:
            return QStringLiteral("')'");
        case Token::Minus:
            return QStringLiteral("'-'");
        case Token::Text:
            return QStringLiteral("'%1'").arg(t.text);
        default:
            return QStringLiteral("'%1'").arg(t.text);
    }
}

class Parser {
  public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    // Tokens left after a complete expression are an error, so a = 1 b = 2 fails at 'b' instead of
    // losing its second part.
    NodePtr parseAll() {
        NodePtr n = orExpr();
        if (peek().kind != Token::End) {
            syntaxError(QStringLiteral("Filter expression incorrectly terminated at %1")
                            .arg(describe(peek())));
        }
        return n;
    }

  private:
    const Token& peek() const { return t_[pos_]; }
    // Stays on the closing End token instead of stepping past it, so peek() needs no bounds check.
    // This relies on run() ending its list with End.
    Token take() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }

    NodePtr join(FilterExpression::Node::Kind kind, NodePtr l, NodePtr r) {
        auto n = std::make_shared<FilterExpression::Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    // One method per precedence level, loosest first: a = 1 OR b = 2 AND c = 3 becomes Or(a = 1,
    // And(b = 2, c = 3)). Repeats of one operator group to the left.
    NodePtr orExpr() {
        NodePtr n = andExpr();
        while (peek().kind == Token::Or) {
            take();
            n = join(FilterExpression::Node::Or, n, andExpr());
        }
        return n;
    }

    NodePtr andExpr() {
        NodePtr n = notExpr();
        while (peek().kind == Token::And) {
            take();
            n = join(FilterExpression::Node::And, n, notExpr());
        }
        return n;
    }

    // NOT covers just the next condition: NOT a = 1 AND b = 2 means (NOT a = 1) AND b = 2. The
    // call to itself makes NOT NOT valid.
    NodePtr notExpr() {
        if (peek().kind == Token::Not) {
            take();
            return join(FilterExpression::Node::Not, notExpr(), nullptr);
        }
        // A parenthesis opens a whole condition, not an operand, so (a) = 1 is rejected: an
        // operator is expected right after a.
        if (peek().kind == Token::LParen) {
            take();
            NodePtr n = orExpr();
            if (peek().kind != Token::RParen) {
                syntaxError(QStringLiteral("')' expected but %1 found").arg(describe(peek())));
            }
            take();
            return n;
        }
        auto n = std::make_shared<FilterExpression::Node>();
        n->a = operand();
        if (peek().kind != Token::Operator) {
            syntaxError(
                QStringLiteral("Comparison operator expected but %1 found").arg(describe(peek())));
        }
        n->op = take().op;
        n->b = operand();
        return n;
    }

    Operand operand() {
        Operand o;
        bool negative = false;
        if (peek().kind == Token::Minus) {
            take();
            negative = true;
            // A sign is accepted on number constants alone; -Price and -'5' are errors.
            if (peek().kind != Token::Number) {
                syntaxError(QStringLiteral("Number expected but %1 found").arg(describe(peek())));
            }
        }
        const Token t = take();
        switch (t.kind) {
            case Token::Name:
                o.kind = Operand::FieldRef;
                o.name = t.text;
                return o;
            case Token::Number: {
                bool ok = false;
                o.kind = Operand::Number;
                // The C locale keeps the point as decimal separator whatever the user's settings,
                // so a filter text reads the same everywhere.
                o.number = QLocale::c().toDouble(t.text, &ok);
                if (!ok) {
                    syntaxError(QStringLiteral("'%1' is not a valid number").arg(t.text));
                }
                if (negative) {
                    o.number = -o.number;
                }
                return o;
            }
            case Token::Text:
                o.kind = Operand::Text;
                o.text = t.text;
                return o;
            default:
                syntaxError(QStringLiteral("Field name or constant expected but %1 found")
                                .arg(describe(t)));
        }
    }

    std::vector<Token> t_;
    size_t pos_ = 0;
};

NodePtr clone(const NodePtr& n) {
    if (!n) {
        return nullptr;
    }
    // The copied node still points to the original children, so they are cloned too. Otherwise
    // binding the copy would change the tree it came from.
    auto c = std::make_shared<FilterExpression::Node>(*n);
    c->left = clone(n->left);
    c->right = clone(n->right);
    return c;
}

CompareClass classOf(const Operand& o) {
    switch (o.kind) {
        case Operand::FieldRef:
            return compareClassOf(o.type);
        case Operand::Number:
            return CompareClass::Number;
        case Operand::Text:
            return CompareClass::Text;
    }
    return CompareClass::Other;
}

bool isDateField(const Operand& o) {
    return o.kind == Operand::FieldRef && (o.type == FieldType::Date || o.type == FieldType::Time ||
                                           o.type == FieldType::DateTime);
}

// A quoted constant compared with a numeric field is read as that field's
// kind of value once, when the filter is set.
void textToNumberFor(const Operand& field, Operand& constant) {
    // Qty > '10' ends up with the number 10, so a Qty of 9 fails it, where a text comparison would
    // rank '9' above '10'. For a date field the constant becomes its day count.
    try {
        constant.number =
            isDateField(field) ? textToDate(constant.text).days() : Value(constant.text).toDouble();
    } catch (const Error& e) {
        throw DatabaseError(QStringLiteral("Type mismatch in expression: %1").arg(e.message()));
    }
    constant.kind = Operand::Number;
}

void bindOperand(Operand& o, const Dataset& dataset) {
    if (o.kind != Operand::FieldRef) {
        return;
    }
    const Field* f = dataset.findField(o.name);
    if (!f) {
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(o.name));
    }
    if (f->kind() == FieldKind::Lookup) {
        throw DatabaseError(
            QStringLiteral("Field '%1' cannot be used in a filter expression").arg(o.name));
    }
    // Rows are read by this index later, so the RowStore given to matches must have the columns of
    // the dataset bound here.
    o.field = f->index();
    o.type = f->dataType();
    o.calculated = f->isCalculated();
}

void bindNode(FilterExpression::Node& n, const Dataset& dataset) {
    if (n.kind != FilterExpression::Node::Compare) {
        bindNode(*n.left, dataset);
        if (n.right) {
            bindNode(*n.right, dataset);
        }
        return;
    }
    bindOperand(n.a, dataset);
    bindOperand(n.b, dataset);
    const CompareClass ca = classOf(n.a);
    const CompareClass cb = classOf(n.b);
    // A text constant facing a number is converted first; a number literal counts as class Number
    // too, so '5' = 5 compares numbers. After that, one number constant is enough for Numeric,
    // even against a text field as in Name > 5. What remains is Numeric only if both sides are
    // number fields.
    if (ca == CompareClass::Number && n.b.kind == Operand::Text) {
        textToNumberFor(n.a, n.b);
        n.mode = Mode::Numeric;
    } else if (cb == CompareClass::Number && n.a.kind == Operand::Text) {
        textToNumberFor(n.b, n.a);
        n.mode = Mode::Numeric;
    } else if (n.a.kind == Operand::Number || n.b.kind == Operand::Number) {
        n.mode = Mode::Numeric;
    } else if (ca == CompareClass::Number && cb == CompareClass::Number) {
        n.mode = Mode::Numeric;
    } else {
        n.mode = Mode::Textual;
    }
    // A fixed-length field is compared without its padding, so is its constant.
    for (auto [f, c] : {std::pair{&n.a, &n.b}, std::pair{&n.b, &n.a}}) {
        if (f->kind == Operand::FieldRef && f->type == FieldType::FixedChar &&
            c->kind == Operand::Text) {
            c->text = comparableText(Value(c->text), FieldType::FixedChar, false);
        }
    }
    // Folding comes after the padding is removed. Done earlier, foldedText would keep the blanks
    // and not equal the field's text when case is ignored.
    n.a.foldedText = n.a.text.toCaseFolded();
    n.b.foldedText = n.b.text.toCaseFolded();
}

bool numberOf(const Operand& o, const RowStore& rows, int row, double& out) {
    switch (o.kind) {
        case Operand::FieldRef:
            return tryNumber(rows.value(row, o.field), out);
        case Operand::Number:
            out = o.number;
            return true;
        case Operand::Text:
            return tryNumber(Value(o.text), out);
    }
    return false;
}

bool textOf(const Operand& o, const RowStore& rows, int row, bool ci, QString& out) {
    switch (o.kind) {
        case Operand::FieldRef: {
            const Value v = rows.value(row, o.field);
            // A null or empty field yields no text, which makes a textual comparison with it
            // false, <> included.
            if (v.isNullOrEmpty()) {
                return false;
            }
            out = comparableText(v, o.type, ci);
            return true;
        }
        case Operand::Number:
            out = Value(o.number).toText();
            return true;
        case Operand::Text:
            out = ci ? o.foldedText : o.text;
            return true;
    }
    return false;
}

// Serves double and QString. Doubles are compared exactly, with no tolerance, and QString orders
// by UTF-16 code units instead of locale, so 'Z' comes before 'a'.
template <typename T>
bool compare(const T& x, Op op, const T& y) {
    switch (op) {
        case Op::Eq:
            return x == y;
        case Op::Ne:
            return x != y;
        case Op::Lt:
            return x < y;
        case Op::Gt:
            return x > y;
        case Op::Le:
            return x <= y;
        case Op::Ge:
            return x >= y;
    }
    return false;
}

// A comparison that lacks a value is plain false, not a third state as in SQL. For a null text
// field Name, Name <> 'x' is false but NOT Name = 'x' is true.
bool evaluate(const FilterExpression::Node& n, const RowStore& rows, int row, bool ci) {
    switch (n.kind) {
        case FilterExpression::Node::And:
            return evaluate(*n.left, rows, row, ci) && evaluate(*n.right, rows, row, ci);
        case FilterExpression::Node::Or:
            return evaluate(*n.left, rows, row, ci) || evaluate(*n.right, rows, row, ci);
        case FilterExpression::Node::Not:
            return !evaluate(*n.left, rows, row, ci);
        case FilterExpression::Node::Compare:
            break;
    }
    if (n.mode == Mode::Numeric) {
        double x = 0;
        double y = 0;
        return numberOf(n.a, rows, row, x) && numberOf(n.b, rows, row, y) && compare(x, n.op, y);
    }
    QString x;
    QString y;
    return textOf(n.a, rows, row, ci, x) && textOf(n.b, rows, row, ci, y) && compare(x, n.op, y);
}

bool anyCalculated(const FilterExpression::Node& n) {
    if (n.kind != FilterExpression::Node::Compare) {
        // Not has no right child, hence the test before following it.
        return anyCalculated(*n.left) || (n.right && anyCalculated(*n.right));
    }
    return n.a.calculated || n.b.calculated;
}

// Adds one pair per comparison and gives up at the first part that is no plain equality. On false,
// out may already hold some pairs and must be discarded, as equalities() does.
bool collectEqualities(const FilterExpression::Node& n,
                       std::vector<FilterExpression::Equality>& out) {
    if (n.kind == FilterExpression::Node::And) {
        return collectEqualities(*n.left, out) && collectEqualities(*n.right, out);
    }
    if (n.kind != FilterExpression::Node::Compare || n.op != Op::Eq) {
        return false;
    }
    // Qty = 5 and 5 = Qty give the same pair; two fields or two constants are refused below.
    const bool fieldFirst = n.a.kind == Operand::FieldRef;
    const Operand& f = fieldFirst ? n.a : n.b;
    const Operand& c = fieldFirst ? n.b : n.a;
    if (f.kind != Operand::FieldRef || c.kind == Operand::FieldRef || f.calculated) {
        return false;
    }
    const CompareClass cls = compareClassOf(f.type);
    // Qty = '5' qualifies too, since bind has made the constant a number. Name = 5 on a text field
    // doesn't, because it is compared numerically. Text constants go out with their case unfolded.
    if (cls == CompareClass::Number && c.kind == Operand::Number && n.mode == Mode::Numeric) {
        out.push_back({f.field, Value(c.number)});
    } else if (cls == CompareClass::Text && c.kind == Operand::Text && n.mode == Mode::Textual) {
        out.push_back({f.field, Value(c.text)});
    } else {
        return false;
    }
    // The newest pair is last, and the bound i + 1 keeps it from being compared with itself. A = 1
    // AND A = 2 is refused here, so a field occurs at most once in a result.
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i].field == f.field) {
            return false;
        }
    }
    return true;
}

}  // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
// Copies share one tree through root_. This works because bind replaces the tree and doesn't edit
// it in place.
FilterExpression::FilterExpression(const FilterExpression&) = default;
FilterExpression& FilterExpression::operator=(const FilterExpression&) = default;

FilterExpression FilterExpression::parse(const QString& text) {
    FilterExpression e;
    // No root means no condition. With no names to resolve, a blank filter counts as bound at
    // once; other text waits for bind.
    if (text.trimmed().isEmpty()) {
        e.bound_ = true;
        return e;
    }
    e.root_ = Parser(Tokenizer(text).run()).parseAll();
    return e;
}

bool FilterExpression::isEmpty() const {
    return !root_;
}

bool FilterExpression::isBound() const {
    return bound_;
}

void FilterExpression::bind(const Dataset& dataset) {
    if (!root_) {
        bound_ = true;
        return;
    }
    // bindNode can throw with some nodes already changed. It therefore works on a copy, and root_
    // and bound_ are set only after it succeeds, so a failed bind leaves the earlier tree in use.
    NodePtr copy = clone(root_);
    bindNode(*copy, dataset);
    root_ = copy;
    bound_ = true;
}

bool FilterExpression::usesCalculatedFields() const {
    // The flags come from bind, so the answer is false before it, even if the text names a
    // calculated field.
    return root_ && anyCalculated(*root_);
}

bool FilterExpression::matches(const RowStore& rows, int row, bool caseInsensitive) const {
    // An expression with conditions must be bound before this call, since field indexes are -1
    // until then. An empty one passes every row.
    return !root_ || evaluate(*root_, rows, row, caseInsensitive);
}

std::optional<std::vector<FilterExpression::Equality>> FilterExpression::equalities() const {
    // The pairs need column indexes and converted constants, hence the bound_ test. An empty
    // expression gives nullopt as well, so a returned list has at least one pair.
    if (!root_ || !bound_) {
        return std::nullopt;
    }
    std::vector<Equality> out;
    if (!collectEqualities(*root_, out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace zx
