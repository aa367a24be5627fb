#pragma once

#include <QLabel>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/data/dataset.h"

namespace zx {

// Links data-aware controls to a dataset (VCL TDataSource). OnDataChange runs
// on every open, scroll and refresh of the dataset, guarded.
class TDataSource : public QObject {
    Q_OBJECT
  public:
    explicit TDataSource(QObject* parent = nullptr, const QString& name = {});

    Dataset* dataSet() const { return dataSet_; }
    void setDataSet(Dataset* dataset);

    std::function<void(QObject* Sender, Field* field)> OnDataChange;

  signals:
    // The dataset was replaced, opened, closed or refreshed.
    void dataSetChanged();
    // The current record moved.
    void currentChanged();

  private:
    void dataChange();

    QPointer<Dataset> dataSet_;
    QList<QMetaObject::Connection> links_;
};

// A label showing one field of the data source's current record.
class TDBText : public QLabel {
    Q_OBJECT
  public:
    explicit TDBText(QWidget* parent = nullptr, const QString& name = {});
    void setDataSource(TDataSource* source);
    void setDataField(const QString& field);
    QString dataField() const { return dataField_; }

  private:
    void refresh();

    QPointer<TDataSource> source_;
    QString dataField_;
};

}  // namespace zx
