#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>

#include "platform/data/dataset.h"

namespace zx {

// A table model over a dataset: one row per record under the filter, one
// column per grid column. Values are read per painted cell with valueAt, so
// calculated fields are worked out only for the rows a view shows.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit DatasetTableModel(QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return dataset_; }

    // Field names shown, in order; empty shows every visible field.
    void setColumns(const QStringList& fields, const QStringList& titles = {});
    QStringList columnFields() const { return fields_; }
    int fieldIndexOfColumn(int column) const;

    // Row colours: A on even rows, B on odd rows, the focus colour on the
    // current record; off leaves the view's own palette.
    void setRowColors(bool on, const QColor& rowA, const QColor& rowB, const QColor& focus);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Text of a value as a grid shows it for the field.
    static QString displayText(const Field& field, const Value& value);

    void reload();
    void currentMoved();

  private:
    void resolveColumns();

    QPointer<Dataset> dataset_;
    QStringList fields_;
    QStringList titles_;
    QList<int> fieldIndexes_;
    QStringList shownTitles_;
    int currentRow_ = -1;
    bool colorsOn_ = false;
    QColor rowA_, rowB_, focus_;
};

}  // namespace zx
