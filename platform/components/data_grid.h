#pragma once

#include <QPointer>
#include <QStringList>
#include <QTableView>

#include "platform/components/colors.h"
#include "platform/components/data_source.h"
#include "platform/components/dataset_model.h"
#include "platform/data/value.h"

namespace zx {

// A data grid over the dataset of a data source (VCL TDBGrid). The grid and
// the dataset share one current record; the grid only reads.
class TDBGrid : public QTableView {
    Q_OBJECT
  public:
    explicit TDBGrid(QWidget* parent = nullptr, const QString& name = {});

    void setDataSource(TDataSource* source);
    TDataSource* dataSource() const { return source_; }
    Dataset* dataSet() const { return source_ ? source_->dataSet() : nullptr; }

    // Columns bound to fields by name, in order; none shows every field.
    void setColumns(const QStringList& fields, const QStringList& titles = {});
    void addColumn(const QString& field, const QString& title = {});
    QStringList columnFields() const { return fields_; }

    DatasetTableModel* tableModel() const { return model_; }

  private:
    void datasetReplaced();
    void followDataset();

    QPointer<TDataSource> source_;
    DatasetTableModel* model_;
    QStringList fields_;
    QStringList titles_;
    bool syncing_ = false;
};

// The suite's grid: row colours A and B and a focus colour for the current
// record.
class TVarsilDBgrid : public TDBGrid {
    Q_OBJECT
    Q_PROPERTY(qint32 ColorFilaA READ colorFilaA)
    Q_PROPERTY(qint32 ColorFilaB READ colorFilaB)
    Q_PROPERTY(qint32 ColorFoco READ colorFoco)
    Q_PROPERTY(bool ColoresActivos READ coloresActivos)
  public:
    explicit TVarsilDBgrid(QWidget* parent = nullptr, const QString& name = {});

    static constexpr TColor kDefaultFilaA = clWhite;
    static constexpr TColor kDefaultFilaB = 0xF0F0F0;
    static constexpr TColor kDefaultFoco = clBlue;

    TColor colorFilaA() const { return filaA_; }
    TColor colorFilaB() const { return filaB_; }
    TColor colorFoco() const { return foco_; }
    void setColorFilaA(TColor color);
    void setColorFilaB(TColor color);
    void setColorFoco(TColor color);
    bool coloresActivos() const { return active_; }

    // 'G' with Null: colours off (desactivar true) or back to the defaults
    // (false). 'F', 'A', 'B' with an integer colour: focus, row A, row B.
    void EstablecerColores(bool desactivar, QChar which, const Value& color);

  private:
    void applyColors();

    TColor filaA_ = kDefaultFilaA;
    TColor filaB_ = kDefaultFilaB;
    TColor foco_ = kDefaultFoco;
    bool active_ = true;
};

}  // namespace zx
