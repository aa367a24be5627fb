/*
 * Presents a dataset as a Qt table model, with text, row colours and headers. Opening, closing or
 * changing the data leads to reload, a full reset that resolves the columns again; a mere move of
 * the current record goes to currentMoved, which refreshes two rows. fieldIndexes_ and
 * shownTitles_ are rebuilt together and stay the same length, one entry per shown column.
 * currentRow_ is the zero-based copy of the dataset's record number, or -1 when no dataset is
 * active.
 */
#include "platform/components/dataset_model.h"

#include "platform/runtime/date_time.h"
#include "platform/runtime/format_settings.h"

namespace zx {

DatasetTableModel::DatasetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetTableModel::setDataset(Dataset* dataset) {
    // Cuts every connection from the former dataset, so its later signals cannot reset this model.
    if (dataset_) {
        disconnect(dataset_, nullptr, this, nullptr);
    }
    dataset_ = dataset;
    if (dataset) {
        connect(dataset, &Dataset::opened, this, &DatasetTableModel::reload);
        connect(dataset, &Dataset::closed, this, &DatasetTableModel::reload);
        connect(dataset, &Dataset::dataChanged, this, &DatasetTableModel::reload);
        connect(dataset, &Dataset::currentChanged, this, &DatasetTableModel::currentMoved);
    }
    reload();
}

void DatasetTableModel::setColumns(const QStringList& fields, const QStringList& titles) {
    fields_ = fields;
    titles_ = titles;
    reload();
}

// Gives -1 both for a column out of range and for one whose field name was not found; data then
// shows an empty cell.
int DatasetTableModel::fieldIndexOfColumn(int column) const {
    return column >= 0 && column < fieldIndexes_.size() ? fieldIndexes_.at(column) : -1;
}

void DatasetTableModel::setRowColors(bool on, const QColor& rowA, const QColor& rowB,
                                     const QColor& focus) {
    colorsOn_ = on;
    rowA_ = rowA;
    rowB_ = rowB;
    focus_ = focus;
    // With no rows there is no valid last index to build the range from.
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
    }
}

void DatasetTableModel::resolveColumns() {
    fieldIndexes_.clear();
    shownTitles_.clear();
    if (!dataset_) {
        return;
    }
    // With no names configured, the visible fields are taken in dataset order. fields_ itself
    // stays empty, so the next reload picks up changes in the fields.
    if (fields_.isEmpty()) {
        for (int i = 0; i < dataset_->fieldCount(); ++i) {
            if (dataset_->field(i).visible()) {
                fieldIndexes_ << i;
                shownTitles_ << dataset_->field(i).displayLabel();
            }
        }
        return;
    }
    for (int c = 0; c < fields_.size(); ++c) {
        Field* field = dataset_->findField(fields_.at(c));
        // An unknown name still takes up a column, with index -1, so later columns keep their
        // positions and titles.
        fieldIndexes_ << (field ? field->index() : -1);
        QString title = c < titles_.size() ? titles_.at(c) : QString();
        // A missing or empty title falls back to the field's label, then to the configured name:
        // for an unknown field "X" without a title, the header reads "X".
        if (title.isEmpty()) {
            title = field ? field->displayLabel() : fields_.at(c);
        }
        shownTitles_ << title;
    }
}

void DatasetTableModel::reload() {
    // Views must not read the model while columns and current row are changing, so both are
    // updated between the begin and end calls.
    beginResetModel();
    resolveColumns();
    currentRow_ = (dataset_ && dataset_->active()) ? dataset_->recNo() - 1 : -1;
    endResetModel();
}

void DatasetTableModel::currentMoved() {
    // The old row is kept because it has to lose the focus colour while the new one gains it.
    const int before = currentRow_;
    currentRow_ = (dataset_ && dataset_->active()) ? dataset_->recNo() - 1 : -1;
    const int last = columnCount() - 1;
    for (int row : {before, currentRow_}) {
        // Either row can be -1, and the old one can lie beyond the present record count.
        if (row >= 0 && row < rowCount() && last >= 0) {
            emit dataChanged(index(row, 0), index(row, last),
                             {Qt::BackgroundRole, Qt::ForegroundRole});
        }
    }
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent yields zero, as Qt expects of flat models.
    if (parent.isValid() || !dataset_ || !dataset_->active()) {
        return 0;
    }
    return dataset_->recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shownTitles_.size());
}

QString DatasetTableModel::displayText(const Field& field, const Value& value) {
    if (value.isNullOrEmpty()) {
        return {};
    }
    switch (field.dataType()) {
        case FieldType::Date:
            return dateToText(value.toDateTime());
        case FieldType::DateTime: {
            const DateTime at = value.toDateTime();
            // A value whose time part is zero is shown as a date alone, so midnight itself is
            // never printed.
            return at.timeOfDay() == 0.0 ? dateToText(at) : dateTimeToText(at);
        }
        case FieldType::Float:
        case FieldType::Currency:
            // A display format set on the field wins over the general number text.
            if (!field.displayFormat().isEmpty()) {
                return formatFloat(field.displayFormat(), value.toDouble());
            }
            return floatToText(value.toDouble());
        case FieldType::Blob:
        case FieldType::Graphic:
            // Binary and memo contents are replaced by a fixed marker; null or empty ones have
            // already returned blank above.
            return QStringLiteral("(BLOB)");
        case FieldType::Memo:
            return QStringLiteral("(MEMO)");
        default:
            return value.toText();
    }
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !dataset_ || !dataset_->active()) {
        return {};
    }
    const int row = index.row();
    switch (role) {
        case Qt::DisplayRole: {
            const int fieldIndex = fieldIndexOfColumn(index.column());
            if (fieldIndex < 0) {
                return {};
            }
            return displayText(dataset_->field(fieldIndex), dataset_->valueAt(row, fieldIndex));
        }
        case Qt::BackgroundRole:
            if (!colorsOn_) {
                return {};
            }
            // Focus wins over striping: with currentRow_ 2, row 2 gets the focus colour, rows 0
            // and 4 get A, and rows 1 and 3 get B.
            return row == currentRow_ ? focus_ : (row % 2 == 0 ? rowA_ : rowB_);
        case Qt::ForegroundRole:
            // Other rows return no value, which leaves the text colour to the view.
            if (!colorsOn_ || row != currentRow_) {
                return {};
            }
            return focus_.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
        default:
            return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return section >= 0 && section < shownTitles_.size() ? shownTitles_.at(section)
                                                             : QVariant();
    }
    return section == currentRow_ ? QStringLiteral("▶") : QString();
}

}  // namespace zx
