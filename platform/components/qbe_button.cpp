/*
 * Narrows a dataset's SQL statement by conditions chosen in a selection dialog. Click runs the
 * dialog, applySelection combines its answer with the company condition, and setStatement installs
 * the text and reopens the dataset. Every new statement is built from base_, the text without
 * added conditions, so successive selections replace each other and do not pile up. lastSet_
 * remembers the text this button installed, which lets Inicializar tell it from one set elsewhere.
 */
#include "platform/components/qbe_button.h"

#include <QRegularExpression>

#include "platform/remote/provider_dataset.h"
#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

TWSDBQbe::SelectionDialog& defaultDialog() {
    // A function-local static is created on first use, so it is ready even during the start-up of
    // other static objects.
    static TWSDBQbe::SelectionDialog dialog;
    return dialog;
}

int findWord(const QString& upper, const QString& word) {
    return upper.indexOf(word);
}

}  // namespace

TWSDBQbe::TWSDBQbe(QWidget* parent, const QString& name)
    : TSpeedButton(parent, name), runSelectionDialog(defaultDialog()) {}

void TWSDBQbe::setDefaultSelectionDialog(SelectionDialog dialog) {
    defaultDialog() = std::move(dialog);
}

void TWSDBQbe::SetDataset(SClientDataSet* dataset) {
    dataset_ = dataset;
    base_ = dataset ? dataset->commandText() : QString();
    lastSet_.clear();
    selection_ = {};
}

void TWSDBQbe::Inicializar(bool auditoria) {
    auditoria_ = auditoria;
    selection_ = {};
    // A text equal to lastSet_ already carries this button's conditions; taking it as base_ would
    // add them twice.
    if (dataset_ && dataset_->commandText() != lastSet_) {
        base_ = dataset_->commandText();
    }
}

// Conditions are expected to begin with AND. For "SELECT * FROM T ORDER BY N" and " AND X = 1",
// the statement is split before ORDER BY, the AND becomes WHERE because the head has none, and the
// result is "SELECT * FROM T WHERE X = 1 ORDER BY N", spacing aside.
QString TWSDBQbe::insertCondition(const QString& statement, const QString& condition) {
    if (condition.isEmpty()) {
        return statement;
    }
    const QString upper = statement.toUpper();
    const int orderAt = findWord(upper, QStringLiteral("ORDER BY"));
    QString head = orderAt >= 0 ? statement.left(orderAt) : statement;
    const QString tail = orderAt >= 0 ? statement.mid(orderAt) : QString();
    QString cond = condition;
    if (!head.toUpper().contains(QStringLiteral("WHERE"))) {
        static const QRegularExpression leadingAnd(QStringLiteral("^\\s*AND\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
        cond.replace(leadingAnd, QStringLiteral(" WHERE"));
    }
    if (tail.isEmpty()) {
        return head + cond;
    }
    return head + cond + QLatin1Char(' ') + tail;
}

QString TWSDBQbe::companyCondition() const {
    if (Empresa.trimmed().isEmpty()) {
        return {};
    }
    bool ok = false;
    // Only a whole number gets into the SQL; other text raises an error before the statement is
    // touched.
    const int code = Empresa.trimmed().toInt(&ok);
    if (!ok) {
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(Empresa));
    }
    // The column is qualified with the first table after FROM: with "FROM CLIENTES" and Empresa
    // "3" the result is " AND CLIENTES.COD_EMPR = 3". Without a match the column stands alone.
    static const QRegularExpression fromTable(QStringLiteral("\\bFROM\\s+([A-Z_][A-Z0-9_]*)"));
    const auto match = fromTable.match(base_.toUpper());
    const QString table = match.hasMatch() ? match.captured(1) + QLatin1Char('.') : QString();
    return QStringLiteral(" AND %1COD_EMPR = %2").arg(table).arg(code);
}

void TWSDBQbe::setStatement(const QString& text, bool reopen) {
    if (!dataset_) {
        return;
    }
    const bool wasActive = dataset_->active();
    if (wasActive || reopen) {
        dataset_->close();
    }
    dataset_->setCommandText(text);
    // Read back from the dataset, so that Inicializar compares the text in the form the dataset
    // returns.
    lastSet_ = dataset_->commandText();
    if (wasActive || reopen) {
        // Parameters are filled in after the new text is set and before the dataset opens with it.
        if (OnSetupParametros) {
            OnSetupParametros();
        }
        dataset_->open();
    }
}

void TWSDBQbe::Wquery(const QString& condition) {
    // A closed dataset stays closed; only its text changes.
    setStatement(insertCondition(base_, condition), false);
}

void TWSDBQbe::applySelection(const QbeSelection& selection) {
    if (!dataset_) {
        return;
    }
    QString statement = base_;
    // An order in the selection replaces the one in base_, which is cut off first so that the
    // statement does not end up with two.
    if (!selection.orderBy.isEmpty()) {
        const int orderAt = statement.toUpper().indexOf(QStringLiteral("ORDER BY"));
        if (orderAt >= 0) {
            statement = statement.left(orderAt);
        }
    }
    // If both conditions are present and base_ has no WHERE, only the first AND, the company's,
    // turns into WHERE.
    statement = insertCondition(statement, companyCondition() + selection.condition);
    if (!selection.orderBy.isEmpty()) {
        statement += QLatin1Char(' ') + selection.orderBy;
    }
    // Stored before the dataset is reopened, so it is already current when OnSetupParametros runs.
    selection_ = selection;
    setStatement(statement, true);
}

void TWSDBQbe::Click() {
    // OnClick may refuse the selection by raising; then nothing else runs.
    TSpeedButton::Click();
    if (!dataset_ || !runSelectionDialog) {
        return;
    }
    // No answer from the dialog leaves statement and dataset as they are.
    if (const auto selection = runSelectionDialog(*this)) {
        applySelection(*selection);
    }
}

}  // namespace zx
