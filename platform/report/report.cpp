/*
 * Keeps what a layout refers to by name (dataset links, variables, functions, event handlers,
 * bands and cells) and starts the runs that turn it into pages. prepare() builds an Engine on the
 * stack and points engine_ at it for the length of the run; showBand() and pageNo() depend on that
 * pointer. showReport() adds a preview that shares the prepared_ pages, which is why prepare()
 * checks who holds them before clearing.
 */
#include "platform/report/report.h"

#include <QRegularExpression>

#include "platform/report/preview_window.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/exceptions.h"

namespace zx::report {

void Page::setMargins(double leftMm, double rightMm, double topMm, double bottomMm) {
    left_ = leftMm;
    right_ = rightMm;
    top_ = topMm;
    bottom_ = bottomMm;
}

// Bands are held by pointer, so the returned reference stays valid while more bands are added.
// Their order matters: a run starts the data bands without a master in the order they were added.
Band& Page::addBand(BandKind kind, const QString& name) {
    bands_.push_back(std::make_unique<Band>(kind, name));
    return *bands_.back();
}

Report::Report(QString name)
    : name_(std::move(name)),
      page_(QStringLiteral("Page1")),
      prepared_(std::make_shared<PreparedReport>()) {}

Report::~Report() = default;

void Report::addDatasetLink(const QString& userName, Dataset* dataset) {
    links_[userName] = dataset;
}

Dataset* Report::datasetLink(const QString& userName) const {
    auto it = links_.find(userName);
    return it == links_.end() ? nullptr : it->second;
}

void Report::addVariable(const QString& name, const QString& category, const Value& value) {
    variables_.push_back({name, category, value});
}

void Report::addFunction(const QString& declaration, const QString& category,
                         const QString& description) {
    // Group 1 is the keyword, 2 the name, 3 the parameter text and 4 the result type. "Function
    // MontoEscrito(pDbValor : double):String;" gives MontoEscrito, "pDbValor : double" and String.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(function|procedure)\s+([A-Za-z_]\w*)\s*(?:\((.*)\))?\s*)"
                       R"((?::\s*([A-Za-z_]\w*))?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = pattern.match(declaration);
    if (!m.hasMatch())
        throw Error(QStringLiteral("Declaración de función no válida: %1").arg(declaration));
    FunctionDecl decl;
    decl.declaration = declaration;
    decl.name = m.captured(2);
    decl.resultType = m.captured(4).toLower();
    decl.category = category;
    decl.description = description;
    // Parameter groups "a, b : double; c : string", with optional const or var.
    const QString params = m.captured(3).trimmed();
    if (!params.isEmpty()) {
        // Each name gets an entry in both lists, so they stay the same length: "a, b : double; c :
        // string" gives names a, b, c and types double, double, string. callFunction() relies on
        // this to count and convert arguments by position.
        for (const QString& group : params.split(QLatin1Char(';'))) {
            int colon = group.indexOf(QLatin1Char(':'));
            if (colon < 0)
                throw Error(
                    QStringLiteral("Declaración de función no válida: %1").arg(declaration));
            QString type = group.mid(colon + 1).trimmed().toLower();
            QString names = group.left(colon).trimmed();
            names.remove(QRegularExpression(QStringLiteral("^(const|var)\\s+"),
                                            QRegularExpression::CaseInsensitiveOption));
            for (const QString& n : names.split(QLatin1Char(','))) {
                decl.parameterNames << n.trimmed();
                decl.parameterTypes << type;
            }
        }
    }
    // A function must name its result type. The test comes before the push, so a refused
    // declaration leaves functions_ unchanged.
    if (decl.resultType.isEmpty() &&
        m.captured(1).compare(QLatin1String("function"), Qt::CaseInsensitive) == 0)
        throw Error(QStringLiteral("Declaración de función no válida: %1").arg(declaration));
    functions_.push_back(std::move(decl));
}

const FunctionDecl* Report::findFunction(const QString& name) const {
    for (const FunctionDecl& f : functions_) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

void Report::bindEvent(const QString& eventName, Event handler) {
    events_[eventName] = std::move(handler);
}

// An object without an event has an empty name, which is no error; a name without a usable handler
// is.
void Report::runEvent(const QString& eventName, ReportObject& sender) {
    if (eventName.isEmpty())
        return;
    auto it = events_.find(eventName);
    if (it == events_.end() || !it->second)
        throw Error(QStringLiteral("El evento %1 no tiene procedimiento").arg(eventName));
    it->second(sender);
}

Band* Report::findBand(const QString& name) const {
    for (const auto& band : page_.bands()) {
        if (band->name() == name)
            return band.get();
    }
    return nullptr;
}

Cell* Report::findCell(const QString& name) const {
    for (const auto& band : page_.bands()) {
        for (const auto& cell : band->cells()) {
            if (cell->name() == name)
                return cell.get();
        }
    }
    return nullptr;
}

Band& Report::band(const QString& name) const {
    if (Band* b = findBand(name))
        return *b;
    throw Error(QStringLiteral("No existe la banda %1").arg(name));
}

Memo& Report::memo(const QString& name) const {
    Cell* cell = findCell(name);
    if (!cell || cell->kind() != Cell::Kind::Memo)
        throw Error(QStringLiteral("No existe el texto %1").arg(name));
    return static_cast<Memo&>(*cell);
}

Picture& Report::picture(const QString& name) const {
    Cell* cell = findCell(name);
    if (!cell || cell->kind() != Cell::Kind::Picture)
        throw Error(QStringLiteral("No existe la imagen %1").arg(name));
    return static_cast<Picture&>(*cell);
}

// Letter case counts, and the first of several equal names wins. An undeclared name is no error
// here: onGetValue gets an empty value to fill, and without a handler that empty value is
// returned.
Value Report::variable(const QString& name) {
    Value value;
    for (const Variable& v : variables_) {
        if (v.name == name) {
            value = v.value;
            break;
        }
    }
    if (onGetValue)
        onGetValue(name, value);
    return value;
}

namespace {

// type must already be in lower case, as addFunction() stores it. Empty values stay empty instead
// of being converted, and a type not listed here, or the empty one of a procedure, leaves the
// value as it is.
Value toDeclaredType(const Value& value, const QString& type) {
    if (value.isEmpty())
        return value;
    if (type == u"double" || type == u"extended" || type == u"real" || type == u"single" ||
        type == u"currency")
        return Value(value.toDouble());
    if (type == u"integer" || type == u"longint" || type == u"smallint")
        return Value(value.toInt());
    if (type == u"string")
        return Value(value.toText());
    if (type == u"boolean")
        return Value(value.toBool());
    return value;
}

}  // namespace

Value Report::callFunction(const QString& name, QList<Value> args) {
    const FunctionDecl* decl = findFunction(name);
    if (!decl)
        throw Error(QStringLiteral("Función desconocida: %1").arg(name));
    if (args.size() != decl->parameterTypes.size())
        throw Error(QStringLiteral("Número de argumentos incorrecto en la llamada a %1").arg(name));
    for (int i = 0; i < args.size(); ++i)
        args[i] = toDeclaredType(args[i], decl->parameterTypes[i]);
    Value result;
    if (onUserFunction)
        result = onUserFunction(name, args);
    return toDeclaredType(result, decl->resultType);
}

void Report::showBand(Band& band) {
    if (!engine_)
        throw Error(
            QStringLiteral("La banda %1 solo se muestra durante el informe").arg(band.name()));
    engine_->showBand(band);
}

// The engine counts the pages in prepared_, so pages kept by prepare(false) count too: after 3
// kept pages the first new one is 4.
int Report::pageNo() const {
    return engine_ ? engine_->pageNo() : 0;
}

void Report::prepare(bool clearLast) {
    if (engine_)
        throw Error(QStringLiteral("El informe %1 ya se está preparando").arg(name_));
    checkTextFont();
    if (clearLast) {
        // A preview still showing the last pages keeps them.
        if (prepared_.use_count() > 1) {
            const int resident = prepared_->residentPages();
            prepared_ = std::make_shared<PreparedReport>();
            prepared_->setResidentPages(resident);
        } else {
            prepared_->clear();
        }
    }
    // Built after the swap above, because the engine keeps a reference to the object prepared_
    // points to at this moment.
    Engine engine(*this);
    engine_ = &engine;
    try {
        engine.run();
    } catch (...) {
        // engine is a local, so the pointer to it must go before the exception leaves; otherwise
        // every later prepare() would be refused.
        engine_ = nullptr;
        prepared_->clear();
        throw;
    }
    engine_ = nullptr;
}

PreviewWindow* Report::showReport(bool clearLast, QWidget* parent) {
    prepare(clearLast);
    auto* window = new PreviewWindow(prepared_, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Both layouts' pages would otherwise stay after their previews close.
    QObject::connect(window, &QObject::destroyed,
                     [shown = std::weak_ptr<PreparedReport>(prepared_)] {
                         // The weak pointer does not count as a holder, so it neither keeps the
                         // pages alive nor makes prepare() take a closed preview for an open one.
                         if (auto pages = shown.lock())
                             pages->clear();
                     });
    if (onPreview)
        onPreview(*window);
    window->show();
    return window;
}

}  // namespace zx::report
