/*
 * Shows a dataset in a table view and keeps the view's current row and the dataset's current
 * record in step. Dataset moves arrive through the data source and end in followDataset, while row
 * changes in the view are sent back with setRecNo; syncing_ keeps the first path from triggering
 * the second. The derived grid holds row and focus colours and passes them on to the model and its
 * own palette.
 */
#include "platform/components/data_grid.h"

#include <QHeaderView>

#include "platform/runtime/application.h"

namespace zx {

TDBGrid::TDBGrid(QWidget* parent, const QString& name)
    : QTableView(parent), model_(new DatasetTableModel(this)) {
    setObjectName(name);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(12);
    // A model reset clears the view's current index, so it has to be set again from the dataset
    // afterwards.
    connect(model_, &QAbstractItemModel::modelReset, this, &TDBGrid::followDataset);
    // Must follow setModel, which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                Dataset* dataset = dataSet();
                // Record numbers start at 1 and rows at 0, so row 4 stands for record 5. A row
                // that already matches the record is not sent back.
                if (syncing_ || !dataset || !dataset->active() || !current.isValid() ||
                    dataset->recNo() == current.row() + 1) {
                    return;
                }
                application().guard([&] { dataset->setRecNo(current.row() + 1); });
            });
}

void TDBGrid::setDataSource(TDataSource* source) {
    if (source_) {
        disconnect(source_, nullptr, this, nullptr);
    }
    source_ = source;
    if (source) {
        connect(source, &TDataSource::dataSetChanged, this, &TDBGrid::datasetReplaced);
        connect(source, &TDataSource::currentChanged, this, &TDBGrid::followDataset);
    }
    datasetReplaced();
}

void TDBGrid::datasetReplaced() {
    // The model listens to its dataset by itself, so it is only reassigned when the dataset
    // differs; this avoids a second reset on each open or refresh.
    if (model_->dataset() != dataSet()) {
        model_->setDataset(dataSet());
    }
}

void TDBGrid::setColumns(const QStringList& fields, const QStringList& titles) {
    fields_ = fields;
    titles_ = titles;
    model_->setColumns(fields_, titles_);
}

void TDBGrid::addColumn(const QString& field, const QString& title) {
    fields_ << field;
    // Titles are matched to fields by position. With three untitled fields already present, the
    // list is padded to three so that the new title lands at index 3.
    while (titles_.size() < fields_.size() - 1) {
        titles_ << QString();
    }
    titles_ << title;
    model_->setColumns(fields_, titles_);
}

void TDBGrid::followDataset() {
    Dataset* dataset = dataSet();
    if (!dataset || !dataset->active() || dataset->recNo() < 1) {
        return;
    }
    syncing_ = true;
    // The column is -1 when there is no current index, as after a reset; the first column is used
    // then. Otherwise the user's column is kept.
    const int column = qMax(0, currentIndex().column());
    const QModelIndex target = model_->index(dataset->recNo() - 1, column);
    if (target.isValid() && target != currentIndex()) {
        setCurrentIndex(target);
    }
    syncing_ = false;
}

TVarsilDBgrid::TVarsilDBgrid(QWidget* parent, const QString& name) : TDBGrid(parent, name) {
    // The model starts with row colours off while active_ starts true, so the defaults have to be
    // pushed once.
    applyColors();
}

// Like the other two setters, this leaves active_ alone: a colour set while colours are off is
// stored without being shown.
void TVarsilDBgrid::setColorFilaA(TColor color) {
    filaA_ = color;
    applyColors();
}

void TVarsilDBgrid::setColorFilaB(TColor color) {
    filaB_ = color;
    applyColors();
}

void TVarsilDBgrid::setColorFoco(TColor color) {
    foco_ = color;
    applyColors();
}

// The letter is matched in either case, and an unknown one changes nothing. Only 'G' looks at
// desactivar; the other letters always switch the colours on. Switching off keeps the three stored
// colours.
void TVarsilDBgrid::EstablecerColores(bool desactivar, QChar which, const Value& color) {
    switch (which.toUpper().unicode()) {
        case 'G':
            if (desactivar) {
                active_ = false;
            } else {
                active_ = true;
                filaA_ = kDefaultFilaA;
                filaB_ = kDefaultFilaB;
                foco_ = kDefaultFoco;
            }
            break;
        case 'F':
            foco_ = color.toInt();
            active_ = true;
            break;
        case 'A':
            filaA_ = color.toInt();
            active_ = true;
            break;
        case 'B':
            filaB_ = color.toInt();
            active_ = true;
            break;
        default:
            return;
    }
    applyColors();
}

void TVarsilDBgrid::applyColors() {
    tableModel()->setRowColors(active_, toQColor(filaA_), toQColor(filaB_), toQColor(foco_));
    QPalette pal = palette();
    if (active_) {
        pal.setColor(QPalette::Highlight, toQColor(foco_));
        // Text on the focus colour is chosen for contrast: clNavy has lightness 64 and gets white,
        // clSilver has 192 and gets black.
        pal.setColor(QPalette::HighlightedText,
                     toQColor(foco_).lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black));
    } else {
        // A default palette drops the grid's own overrides.
        pal = QPalette();
    }
    setPalette(pal);
}

}  // namespace zx
