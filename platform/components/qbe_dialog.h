#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/components/qbe_button.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace zx {

class Dataset;
class Field;

enum class QbeOperator {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains,
    StartsWith,
    IsNull,
    IsNotNull,
};

// The caption the dialog shows for an operator ("=", "Contiene", ...).
QString qbeOperatorText(QbeOperator op);
bool qbeOperatorTakesValue(QbeOperator op);

struct QbeCondition {
    QString field;  // a field name of the dataset
    QbeOperator op = QbeOperator::Equal;
    QString value;  // as the user typed it
};

struct QbeOrder {
    QString field;
    bool descending = false;
};

// What the user may pick: the dataset's data fields that a statement can
// name, without the excluded ones (letter case ignored) and, unless the user
// audits, without the audit fields act_usua, act_hora and act_esta.
QList<Field*> qbeOfferedFields(const Dataset& dataset, const QStringList& excluded, bool auditoria);

// The value as an SQL literal of the field's type: numbers checked and
// written in plain digits, texts quoted with inner quotes doubled, dates read
// with the short date format formatoFecha (the application's when empty).
// Raises Error with a Spanish message when the value does not fit.
QString qbeLiteral(const Field& field, const QString& value, const QString& formatoFecha);

// One condition as SQL, on the field's own name; the user's text only ever
// becomes a literal. Raises Error for an unknown field or a bad value.
QString qbeConditionSql(const Dataset& dataset, const QbeCondition& condition,
                        const QString& formatoFecha, bool upperNames = false);

// The selection handed to the button: " AND c1 AND c2" and "ORDER BY f1, f2 DESC".
QbeSelection buildQbeSelection(const Dataset& dataset, const QList<QbeCondition>& conditions,
                               const QList<QbeOrder>& order, const QString& formatoFecha,
                               bool upperNames = false);

// The selection dialog of the query-by-example button: conditions of a
// field, an operator and a value, joined by AND, and an ordering.
class TQbeDialog : public QDialog {
    Q_OBJECT
  public:
    TQbeDialog(const Dataset& dataset, const QStringList& excluded, bool auditoria,
               QString formatoFecha, bool upperNames, QWidget* parent = nullptr);

    const QList<QbeCondition>& conditions() const { return conditions_; }
    const QList<QbeOrder>& order() const { return order_; }
    // Valid once the dialog was accepted.
    const QbeSelection& selection() const { return selection_; }

    // The steps of the buttons, also for code that drives the dialog.
    bool addCondition();
    void removeCondition();
    void addOrder();
    void removeOrder();
    void clearAll();

    void accept() override;

  private:
    QString labelOf(const QString& fieldName) const;
    void refreshLists();

    const Dataset& dataset_;
    QString formatoFecha_;
    bool upperNames_;
    QList<QbeCondition> conditions_;
    QList<QbeOrder> order_;
    QbeSelection selection_;

    QComboBox* field_ = nullptr;
    QComboBox* operator_ = nullptr;
    QLineEdit* value_ = nullptr;
    QListWidget* conditionList_ = nullptr;
    QComboBox* orderField_ = nullptr;
    QCheckBox* descending_ = nullptr;
    QListWidget* orderList_ = nullptr;
};

// Runs the dialog for a button over its dataset; empty when cancelled.
std::optional<QbeSelection> showQbeDialog(TWSDBQbe& button);

}  // namespace zx
