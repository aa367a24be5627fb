/*
 * Relays a dataset's signals to data-aware controls and provides a label that shows one field. The
 * data source merges opening, closing and refreshing into dataSetChanged, and passes moves on as
 * currentChanged. Controls connect to the data source instead of the dataset, so the dataset can
 * be swapped without rewiring them.
 */
#include "platform/components/data_source.h"

#include "platform/runtime/application.h"

namespace zx {

TDataSource::TDataSource(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
}

void TDataSource::setDataSet(Dataset* dataset) {
    // Without this, the former dataset would go on triggering the signals, and assigning the same
    // one twice would double them.
    for (const auto& link : links_) {
        disconnect(link);
    }
    links_.clear();
    dataSet_ = dataset;
    if (dataset) {
        links_ << connect(dataset, &Dataset::opened, this, [this] {
            // OnDataChange runs before the signal, so controls refresh after the handler has done
            // its work.
            dataChange();
            emit dataSetChanged();
        }) << connect(dataset, &Dataset::closed, this, [this] {
            emit dataSetChanged();
        }) << connect(dataset, &Dataset::dataChanged, this, [this] {
            dataChange();
            emit dataSetChanged();
        }) << connect(dataset, &Dataset::currentChanged, this, [this] {
            dataChange();
            emit currentChanged();
        });
    }
    // Sent for a null dataset too, so controls can clear themselves. OnDataChange is not run here.
    emit dataSetChanged();
}

void TDataSource::dataChange() {
    if (OnDataChange && dataSet_ && dataSet_->active()) {
        // The field argument is always null.
        application().guard([this] { OnDataChange(this, nullptr); });
    }
}

TDBText::TDBText(QWidget* parent, const QString& name) : QLabel(parent) {
    setObjectName(name);
}

void TDBText::setDataSource(TDataSource* source) {
    if (source_) {
        disconnect(source_, nullptr, this, nullptr);
    }
    source_ = source;
    if (source) {
        connect(source, &TDataSource::dataSetChanged, this, &TDBText::refresh);
        connect(source, &TDataSource::currentChanged, this, &TDBText::refresh);
    }
    refresh();
}

void TDBText::setDataField(const QString& field) {
    dataField_ = field;
    refresh();
}

void TDBText::refresh() {
    Dataset* dataset = source_ ? source_->dataSet() : nullptr;
    // The text is blank without a source, with a closed or empty dataset, or when the field name
    // is not found.
    Field* field = (dataset && dataset->active() && !dataset->isEmpty())
                       ? dataset->findField(dataField_)
                       : nullptr;
    setText(field ? field->displayText().trimmed() : QString());
}

}  // namespace zx
