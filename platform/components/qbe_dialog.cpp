/*
 * Lets the user pick fields, operators, values and an ordering over a dataset, and turns them into
 * the two texts of a QbeSelection. showQbeDialog runs a TQbeDialog on the button's dataset; the
 * dialog keeps the picks as data, not as SQL, in two lists that its list widgets mirror.
 * addCondition converts a pick once just to test it, and accept converts both lists afresh through
 * buildQbeSelection. Field names are looked up in the dataset and values are written by field
 * type, so typed text reaches the statement as a literal. What does not fit is raised as Error
 * before a selection is handed back.
 */
#include "platform/components/qbe_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "platform/data/dataset.h"
#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "platform/runtime/application.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx {

namespace {

const QString kCaption = QStringLiteral("Selección y ordenamientos");

bool isIntegerType(FieldType type) {
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Word ||
           type == FieldType::LargeInt;
}

bool isFloatType(FieldType type) {
    return type == FieldType::Float || type == FieldType::Currency;
}

bool isDateType(FieldType type) {
    return type == FieldType::Date || type == FieldType::DateTime;
}

// Memo counts as text, so it gets quoted literals and may be used with LIKE like the shorter
// string types.
bool isTextType(FieldType type) {
    return type == FieldType::String || type == FieldType::FixedChar ||
           type == FieldType::WideString || type == FieldType::Memo;
}

// Decides both what the combos offer and what namedField accepts. qbeLiteral quotes as text
// whatever its own type tests do not catch, so a type added here needs a branch there unless
// quoted text suits it.
bool canBeNamed(const Field& field) {
    const FieldType type = field.dataType();
    return !field.isCalculated() && (isIntegerType(type) || isFloatType(type) || isDateType(type) ||
                                     isTextType(type) || type == FieldType::Boolean);
}

bool isAuditField(const QString& name) {
    const QString lower = name.toLower();
    return lower == QLatin1String("act_usua") || lower == QLatin1String("act_hora") ||
           lower == QLatin1String("act_esta");
}

// Takes a copy because it edits the text: O'Brien becomes 'O''Brien', and the doubled quote keeps
// the literal from ending early.
QString quoted(QString text) {
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Being [[noreturn]], it lets callers go on after the call as if the test had passed; namedField
// relies on this when it dereferences its pointer.
[[noreturn]] void refuse(const QString& message) {
    throw Error(message);
}

// The pattern admits an optional sign and ASCII digits, and toLongLong then clears ok for a number
// beyond 64 bits. The field's own range comes last: 40000 is refused for a SmallInt but accepted
// for a Word, and a LargeInt keeps the full 64-bit range.
qint64 integerValue(const Field& field, const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    bool ok = digits.match(trimmed).hasMatch();
    const qint64 value = ok ? trimmed.toLongLong(&ok) : 0;
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();
    if (field.dataType() == FieldType::SmallInt) {
        low = -32768;
        high = 32767;
    } else if (field.dataType() == FieldType::Integer) {
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
    } else if (field.dataType() == FieldType::Word) {
        low = 0;
        high = 65535;
    }
    if (!ok || value < low || value > high) {
        refuse(QStringLiteral("El valor '%1' no es un número entero válido para %2")
                   .arg(text, field.displayLabel()));
    }
    return value;
}

double floatValue(const Field& field, const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][+-]?[0-9]+)?$"));
    QString trimmed = text.trimmed();
    const QChar decimal = application().formatSettings().decimalSeparator;
    if (decimal != QLatin1Char('.')) {
        trimmed.replace(decimal, QLatin1Char('.'));
    }
    bool ok = number.match(trimmed).hasMatch();
    const double value = ok ? QLocale::c().toDouble(trimmed, &ok) : 0.0;
    if (!ok || !std::isfinite(value)) {
        refuse(QStringLiteral("El valor '%1' no es un número válido para %2")
                   .arg(text, field.displayLabel()));
    }
    return value;
}

DateTime dateValue(const Field& field, const QString& text, const QString& formatoFecha) {
    // A copy, so the button's own date format applies to this one conversion and leaves the
    // application's settings alone.
    FormatSettings settings = application().formatSettings();
    if (!formatoFecha.isEmpty()) {
        settings.shortDateFormat = formatoFecha;
    }
    DateTime value;
    if (!tryTextToDate(text.trimmed(), value, &settings)) {
        refuse(QStringLiteral("El valor '%1' no es una fecha válida para %2 (formato %3)")
                   .arg(text, field.displayLabel(), settings.shortDateFormat));
    }
    // Dropping the time matters to dateCondition, which counts on a midnight to build its day
    // bounds.
    return value.dateOnly();
}

// Dates travel as ISO-8601 text in the form the server's SQLite files hold
// them, so the text compares in date order there; PostgreSQL reads it as a
// timestamp.
QString dateLiteral(DateTime value) {
    // 5 March 2024 becomes '2024-03-05T00:00:00.000'. The zero padding gives each part a fixed
    // width, which is what makes text order equal date order.
    return QLatin1Char('\'') +
           value.toQDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) +
           QLatin1Char('\'');
}

QString likePattern(const QString& value, bool anywhere) {
    QString escaped = value;
    // The backslash has to be escaped first; done last, it would double the backslashes just put
    // before % and _. Searching "50%_a" anywhere in the text gives '%50\%\_a%', where only the
    // outer two percent signs are wildcards.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return quoted((anywhere ? QStringLiteral("%") : QString()) + escaped + QStringLiteral("%")) +
           QStringLiteral(" ESCAPE '\\'");
}

// Looks the name up again even though the combos offer valid fields, because conditions and
// orderings can also come from code that calls the builders directly. The reference is to the
// dataset's own Field and lasts no longer than that.
const Field& namedField(const Dataset& dataset, const QString& name) {
    const Field* field = dataset.findField(name);
    if (!field || !canBeNamed(*field)) {
        refuse(QStringLiteral("El campo '%1' no se puede usar en la selección").arg(name));
    }
    return *field;
}

// The spelling comes from the Field that was found, not from the text used to look it up.
QString sqlName(const Field& field, bool upperNames) {
    return upperNames ? field.fieldName().toUpper() : field.fieldName();
}

// A day compared as a whole day, whatever time of day the column holds.
QString dateCondition(const QString& name, QbeOperator op, DateTime day) {
    // The bounds are midnight of the day and midnight of the next. For 5 March, Equal takes a row
    // of 18:30 that day, LessOrEqual takes it too because it runs up to 6 March, and Greater
    // leaves it out because it starts there. The day must come without a time of its own.
    const QString from = dateLiteral(day);
    const QString to = dateLiteral(day + 1);
    switch (op) {
        case QbeOperator::Equal:
            return QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(name, from, to);
        case QbeOperator::NotEqual:
            // The parentheses are needed because conditions are joined with AND, which binds
            // tighter than OR; without them the second half would let rows through whatever the
            // other conditions say.
            return QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(name, from, to);
        case QbeOperator::Less:
            return QStringLiteral("%1 < %2").arg(name, from);
        case QbeOperator::LessOrEqual:
            return QStringLiteral("%1 < %2").arg(name, to);
        case QbeOperator::Greater:
            return QStringLiteral("%1 >= %2").arg(name, to);
        case QbeOperator::GreaterOrEqual:
            return QStringLiteral("%1 >= %2").arg(name, from);
        default:
            break;
    }
    // Not reached from qbeConditionSql, which answers or refuses the LIKE and null operators
    // before it comes to dates.
    return {};
}

QString comparison(QbeOperator op) {
    switch (op) {
        case QbeOperator::Equal:
            return QStringLiteral("=");
        case QbeOperator::NotEqual:
            return QStringLiteral("<>");
        case QbeOperator::Less:
            return QStringLiteral("<");
        case QbeOperator::LessOrEqual:
            return QStringLiteral("<=");
        case QbeOperator::Greater:
            return QStringLiteral(">");
        case QbeOperator::GreaterOrEqual:
            return QStringLiteral(">=");
        default:
            return {};
    }
}

// Fixes the order in the operator combo, whose first entry, Equal, starts out selected. The combo
// stores the enum value with each entry, so the order here need not follow the enum.
const QList<QbeOperator>& allOperators() {
    static const QList<QbeOperator> ops{QbeOperator::Equal,    QbeOperator::NotEqual,
                                        QbeOperator::Less,     QbeOperator::LessOrEqual,
                                        QbeOperator::Greater,  QbeOperator::GreaterOrEqual,
                                        QbeOperator::Contains, QbeOperator::StartsWith,
                                        QbeOperator::IsNull,   QbeOperator::IsNotNull};
    return ops;
}

}  // namespace

QString qbeOperatorText(QbeOperator op) {
    switch (op) {
        case QbeOperator::Contains:
            return QStringLiteral("Contiene");
        case QbeOperator::StartsWith:
            return QStringLiteral("Comienza con");
        case QbeOperator::IsNull:
            return QStringLiteral("Está vacío");
        case QbeOperator::IsNotNull:
            return QStringLiteral("No está vacío");
        // The six comparisons show the same symbol that goes into the SQL.
        default:
            return comparison(op);
    }
}

bool qbeOperatorTakesValue(QbeOperator op) {
    return op != QbeOperator::IsNull && op != QbeOperator::IsNotNull;
}

// Keeps the dataset's field order. The pointers are to the dataset's own fields, so the caller
// must not delete them or keep them beyond the dataset.
QList<Field*> qbeOfferedFields(const Dataset& dataset, const QStringList& excluded,
                               bool auditoria) {
    QList<Field*> fields;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        Field& field = dataset.field(i);
        if (!canBeNamed(field) || excluded.contains(field.fieldName(), Qt::CaseInsensitive)) {
            continue;
        }
        if (!auditoria && isAuditField(field.fieldName())) {
            continue;
        }
        fields.append(&field);
    }
    return fields;
}

QString qbeLiteral(const Field& field, const QString& value, const QString& formatoFecha) {
    const FieldType type = field.dataType();
    if (isIntegerType(type)) {
        // Written from the parsed number, not from the typed text: " +007 " comes out as 7.
        return QString::number(integerValue(field, value));
    }
    if (isFloatType(type)) {
        // The shortest form that reads back as the same double, so 0.1 stays 0.1 instead of
        // growing to 17 digits. QString::number writes a dot whatever the application's separator
        // is.
        return QString::number(floatValue(field, value), 'g', QLocale::FloatingPointShortest);
    }
    if (isDateType(type)) {
        return dateLiteral(dateValue(field, value, formatoFecha));
    }
    if (type == FieldType::Boolean) {
        // Letter case and outer blanks are ignored here, so " s " and "true" both give 1.
        const QString t = value.trimmed().toUpper();
        if (t == QLatin1String("S") || t == QLatin1String("1") || t == QLatin1String("TRUE")) {
            return QStringLiteral("1");
        }
        if (t == QLatin1String("N") || t == QLatin1String("0") || t == QLatin1String("FALSE")) {
            return QStringLiteral("0");
        }
        refuse(QStringLiteral("El valor '%1' no es válido para %2 (S o N)")
                   .arg(value, field.displayLabel()));
    }
    // Texts are not trimmed: blanks the user typed before or after the value are part of what is
    // compared.
    return quoted(value);
}

QString qbeConditionSql(const Dataset& dataset, const QbeCondition& condition,
                        const QString& formatoFecha, bool upperNames) {
    const Field& field = namedField(dataset, condition.field);
    const QString name = sqlName(field, upperNames);
    // The null tests leave first because they carry no value; reading an empty one as a number or
    // date would raise an error.
    switch (condition.op) {
        case QbeOperator::IsNull:
            return name + QStringLiteral(" IS NULL");
        case QbeOperator::IsNotNull:
            return name + QStringLiteral(" IS NOT NULL");
        case QbeOperator::Contains:
        case QbeOperator::StartsWith:
            if (!isTextType(field.dataType())) {
                refuse(QStringLiteral("%1 solo se puede usar con campos de texto")
                           .arg(qbeOperatorText(condition.op)));
            }
            return name + QStringLiteral(" LIKE ") +
                   likePattern(condition.value, condition.op == QbeOperator::Contains);
        default:
            break;
    }
    // Dates part ways here because a whole day needs two bounds, which a single literal from
    // qbeLiteral cannot give.
    if (isDateType(field.dataType())) {
        return dateCondition(name, condition.op, dateValue(field, condition.value, formatoFecha));
    }
    // For an Integer field COD, LessOrEqual and the text "07" this gives COD <= 7.
    return name + QLatin1Char(' ') + comparison(condition.op) + QLatin1Char(' ') +
           qbeLiteral(field, condition.value, formatoFecha);
}

// Each condition brings its own leading AND, the first one included, since the text is inserted
// behind conditions the statement may already have. One bad entry raises Error and no partial
// selection comes back. With empty lists both texts stay empty.
QbeSelection buildQbeSelection(const Dataset& dataset, const QList<QbeCondition>& conditions,
                               const QList<QbeOrder>& order, const QString& formatoFecha,
                               bool upperNames) {
    QbeSelection selection;
    for (const QbeCondition& condition : conditions) {
        selection.condition +=
            QStringLiteral(" AND ") + qbeConditionSql(dataset, condition, formatoFecha, upperNames);
    }
    QStringList terms;
    for (const QbeOrder& item : order) {
        const QString name = sqlName(namedField(dataset, item.field), upperNames);
        // List order is sort priority: the first entry sorts, later ones break its ties.
        terms.append(item.descending ? name + QStringLiteral(" DESC") : name);
    }
    // Without this test an empty ordering would leave a bare "ORDER BY " in the statement.
    if (!terms.isEmpty()) {
        selection.orderBy = QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    return selection;
}

// The dataset is held by reference, so it must outlive the dialog. The widgets get the dialog as
// parent, directly or through the button box, and are deleted with it.
TQbeDialog::TQbeDialog(const Dataset& dataset, const QStringList& excluded, bool auditoria,
                       QString formatoFecha, bool upperNames, QWidget* parent)
    : QDialog(parent),
      dataset_(dataset),
      formatoFecha_(std::move(formatoFecha)),
      upperNames_(upperNames) {
    setObjectName(QStringLiteral("FrmQbe"));
    setWindowTitle(kCaption);

    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("CmbCampo"));
    orderField_ = new QComboBox(this);
    orderField_->setObjectName(QStringLiteral("CmbOrden"));
    for (Field* field : qbeOfferedFields(dataset, excluded, auditoria)) {
        // The label is what the user sees, while the field name travels as item data. The steps
        // read the data, so two fields with the same label stay apart.
        field_->addItem(field->displayLabel(), field->fieldName());
        orderField_->addItem(field->displayLabel(), field->fieldName());
    }
    operator_ = new QComboBox(this);
    operator_->setObjectName(QStringLiteral("CmbOperador"));
    for (QbeOperator op : allOperators()) {
        operator_->addItem(qbeOperatorText(op), int(op));
    }
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("EdtValor"));
    conditionList_ = new QListWidget(this);
    conditionList_->setObjectName(QStringLiteral("LstCondiciones"));
    descending_ = new QCheckBox(QStringLiteral("Descendente"), this);
    descending_->setObjectName(QStringLiteral("ChkDescendente"));
    orderList_ = new QListWidget(this);
    orderList_->setObjectName(QStringLiteral("LstOrden"));

    const auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Push buttons inside a dialog are auto-default from the start, and Enter could then press
        // one of them while the user is typing a value.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* add = button(QStringLiteral("BtnAgregar"), QStringLiteral("&Agregar"));
    QPushButton* remove = button(QStringLiteral("BtnQuitar"), QStringLiteral("&Quitar"));
    QPushButton* addOrderButton =
        button(QStringLiteral("BtnAgregarOrden"), QStringLiteral("Agregar &orden"));
    QPushButton* removeOrderButton =
        button(QStringLiteral("BtnQuitarOrden"), QStringLiteral("Quitar o&rden"));
    QPushButton* clear = button(QStringLiteral("BtnLimpiar"), QStringLiteral("&Limpiar"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("A&ceptar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnAceptar"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancelar"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Campo"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Operador"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Valor"), this), 0, 2);
    grid->addWidget(field_, 1, 0);
    grid->addWidget(operator_, 1, 1);
    grid->addWidget(value_, 1, 2);
    grid->addWidget(add, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Condiciones"), this), 2, 0);
    grid->addWidget(conditionList_, 3, 0, 1, 3);
    grid->addWidget(remove, 3, 3, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Ordenar por"), this), 4, 0);
    grid->addWidget(orderField_, 5, 0);
    grid->addWidget(descending_, 5, 1);
    grid->addWidget(addOrderButton, 5, 3);
    grid->addWidget(orderList_, 6, 0, 1, 3);
    grid->addWidget(removeOrderButton, 6, 3, Qt::AlignTop);
    grid->addWidget(clear, 7, 0);
    grid->addWidget(buttons, 7, 1, 1, 3);

    // Wraps a step so that it runs inside application().guard, because Qt does not support
    // exceptions leaving a slot, and accept can raise one from buildQbeSelection. The step is
    // moved into the returned function, which the connection keeps.
    const auto guarded = [](std::function<void()> step) {
        return [step = std::move(step)] { application().guard(step); };
    };
    connect(add, &QPushButton::clicked, this, guarded([this] { addCondition(); }));
    connect(value_, &QLineEdit::returnPressed, this, guarded([this] { addCondition(); }));
    connect(remove, &QPushButton::clicked, this, guarded([this] { removeCondition(); }));
    connect(addOrderButton, &QPushButton::clicked, this, guarded([this] { addOrder(); }));
    connect(removeOrderButton, &QPushButton::clicked, this, guarded([this] { removeOrder(); }));
    connect(clear, &QPushButton::clicked, this, guarded([this] { clearAll(); }));
    connect(buttons, &QDialogButtonBox::accepted, this, guarded([this] { accept(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the combo is filled, so filling does not trigger it; the edit starts
    // enabled, which suits the initial Equal. Disabling the edit leaves its text in place.
    connect(operator_, &QComboBox::currentIndexChanged, this, [this] {
        value_->setEnabled(qbeOperatorTakesValue(QbeOperator(operator_->currentData().toInt())));
    });
}

QString TQbeDialog::labelOf(const QString& fieldName) const {
    const Field* field = dataset_.findField(fieldName);
    return field ? field->displayLabel() : fieldName;
}

// Rebuilds both lists from the data, so that row n always shows element n. The remove steps use
// the row as an index and depend on this.
void TQbeDialog::refreshLists() {
    conditionList_->clear();
    for (const QbeCondition& c : conditions_) {
        QString line = labelOf(c.field) + QLatin1Char(' ') + qbeOperatorText(c.op);
        if (qbeOperatorTakesValue(c.op)) {
            line += QLatin1Char(' ') + c.value;
        }
        conditionList_->addItem(line);
    }
    orderList_->clear();
    for (const QbeOrder& o : order_) {
        orderList_->addItem(labelOf(o.field) +
                            (o.descending ? QStringLiteral(" (descendente)") : QString()));
    }
}

// A value that does not fit its field is refused here, with the text left in
// the edit for the user to correct.
bool TQbeDialog::addCondition() {
    // With no offered field the combo has index -1 and there is no name to read.
    if (field_->currentIndex() < 0) {
        return false;
    }
    QbeCondition condition;
    condition.field = field_->currentData().toString();
    condition.op = QbeOperator(operator_->currentData().toInt());
    condition.value = qbeOperatorTakesValue(condition.op) ? value_->text() : QString();
    // The test trims but the stored value does not, so a value of blanks alone is refused while
    // "ab " keeps its blank.
    if (qbeOperatorTakesValue(condition.op) && condition.value.trimmed().isEmpty()) {
        dialogs().error(QStringLiteral("Debe escribir un valor para %1").arg(field_->currentText()),
                        kCaption);
        return false;
    }
    try {
        // Called for its checks alone; the text is thrown away. The same conversion runs again in
        // accept.
        qbeConditionSql(dataset_, condition, formatoFecha_, upperNames_);
    } catch (const Error& error) {
        dialogs().error(error.message(), kCaption);
        value_->setFocus();
        return false;
    }
    conditions_.append(condition);
    // Has to be emptied after a successful add, or accept would find the text and add the same
    // condition a second time.
    value_->clear();
    refreshLists();
    return true;
}

void TQbeDialog::removeCondition() {
    const int row = conditionList_->currentRow();
    // The row is -1 when none is selected, and the button then does nothing.
    if (row >= 0 && row < conditions_.size()) {
        conditions_.removeAt(row);
        refreshLists();
    }
}

void TQbeDialog::addOrder() {
    if (orderField_->currentIndex() < 0) {
        return;
    }
    // Repeated fields are not filtered out, and the Descendente box keeps its state for the next
    // entry.
    order_.append({orderField_->currentData().toString(), descending_->isChecked()});
    refreshLists();
}

void TQbeDialog::removeOrder() {
    const int row = orderList_->currentRow();
    if (row >= 0 && row < order_.size()) {
        order_.removeAt(row);
        refreshLists();
    }
}

void TQbeDialog::clearAll() {
    conditions_.clear();
    order_.clear();
    // The edit is cleared too, since accept would otherwise turn its leftover text into a
    // condition.
    value_->clear();
    refreshLists();
}

// A value still in the edit counts as one more condition.
void TQbeDialog::accept() {
    // If that condition is refused, the dialog stays open with the text in place. An operator
    // without value is not picked up from an empty edit; it needs Agregar.
    if (!value_->text().trimmed().isEmpty() && !addCondition()) {
        return;
    }
    // Built before closing, so selection() is ready when exec returns and an error leaves the
    // dialog open.
    selection_ = buildQbeSelection(dataset_, conditions_, order_, formatoFecha_, upperNames_);
    QDialog::accept();
}

std::optional<QbeSelection> showQbeDialog(TWSDBQbe& button) {
    SClientDataSet* dataset = button.dataset();
    if (!dataset) {
        // Gives the caller the same answer as a cancelled dialog.
        return std::nullopt;
    }
    // No parent: the form disables itself and its children while a modal
    // window is up, and the dialog must stay usable.
    TQbeDialog dialog(*dataset, button.ExcluirCampos, button.auditoria(), button.FormatoFecha,
                      button.CamposEnMayuscula);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.adjustSize();
    // A dialog without parent has no window to be placed over, so it is centred on the button's
    // window by hand. This comes after adjustSize because rect() must already have the final size.
    dialog.move(button.window()->geometry().center() - dialog.rect().center());
    int result = QDialog::Rejected;
    {
        // The inner braces end the ModalScope as soon as exec returns, before the result is looked
        // at.
        const ModalScope modal;
        result = dialog.exec();
    }
    if (result != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selection();
}

}  // namespace zx
