#pragma once

// Inside of Dataset, shared by its source files only.

#include <QByteArray>
#include <QHash>
#include <memory>
#include <optional>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/data/filter_expression.h"

namespace zx {

using RowId = int;  // index into the stored records; the bookmark

// Ordering keys of loaded records are this far apart, leaving room to insert.
inline constexpr qint64 kRowKeySpacing = qint64(1) << 32;

// Physical order is a linked list with ordering keys, so that a record can be
// put anywhere in constant time and any set of records can be sorted into
// dataset order without walking the whole list.
struct RowLinks {
    qint64 key = 0;
    RowId prev = -1;
    RowId next = -1;
    bool alive = true;
    bool calcValid = false;
};

// Records by the values of some fields, equal under the comparison rules of
// filters and locate; kept up to date by every post and delete.
struct RecordIndex {
    std::vector<int> fields;  // ascending field indexes
    bool caseInsensitive = false;
    QHash<QByteArray, std::vector<RowId>> buckets;
};

struct Dataset::Impl {
    explicit Impl(Dataset* owner) : q(owner) {}

    Dataset* q;
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<FieldType> types;
    bool anyCalculated = false;
    bool persistent = false;
    bool opening = false;
    bool active = false;
    DatasetState state = DatasetState::Inactive;

    RowStore store;
    // Records handed over but not yet in the store (until the open ends).
    std::vector<Record> staged;
    std::optional<RowStore> incoming;
    std::vector<RowLinks> links;
    RowId head = -1;
    RowId tail = -1;
    int alive = 0;
    std::vector<RowId> order;  // physical order, rebuilt lazily from the list
    bool orderValid = false;

    QString filterText;
    FilterExpression filter;
    bool filtered = false;
    unsigned filterOptions = 0;
    std::vector<RowId> view;  // records passing the filter, in order

    RowId cur = -1;
    bool eof = true;
    bool bof = true;

    Record buffer;
    RowId editRow = -1;
    RowId insertBefore = -1;
    RowId cursorBeforeInsert = -1;

    std::vector<std::unique_ptr<RecordIndex>> indexes;
    // A key field list searched, by its text: its field numbers in the
    // list's order, and the same numbers sorted without repeats with the
    // place each takes in the list (an index's key follows field order).
    // Searches repeat the same few lists row after row.
    struct KeyFields {
        std::vector<int> fields;
        std::vector<int> sortedFields;
        std::vector<size_t> sortedPlaces;
        bool calculated = false;
    };
    QHash<QString, std::shared_ptr<const KeyFields>> keyFieldIndexes;

    int disabled = 0;
    bool pendingData = false;
    bool pendingCurrent = false;
    RowId calcRow = -1;

    bool filterOn() const { return active && filtered && !filter.isEmpty(); }
    bool caseInsensitiveFilter() const { return (filterOptions & FilterCaseInsensitive) != 0; }
    bool editing() const { return state == DatasetState::Edit || state == DatasetState::Insert; }

    // Order and visibility.
    void ensureOrder();
    const std::vector<RowId>& visible();
    int visibleCount() const { return filterOn() ? int(view.size()) : alive; }
    int positionOf(RowId row);  // in visible(); -1 when not there
    RowId firstVisible() const;
    RowId lastVisible() const;
    RowId nextVisible(RowId row);
    RowId priorVisible(RowId row);
    void link(RowId row, RowId before);
    void unlink(RowId row);
    void relabel();
    bool keyLess(RowId a, RowId b) const { return links[size_t(a)].key < links[size_t(b)].key; }

    // Records.
    void adoptRows();
    void replaceRows();  // after setRows: adopted at once when open
    void fieldsChanged();
    bool passes(RowId row);
    void rebuildView();
    void applyFilter();

    // Indexes.
    RecordIndex& indexFor(const std::vector<int>& fieldIndexes, bool caseInsensitive);
    QByteArray keyOf(const RecordIndex& index, RowId row) const;
    void indexAdd(RowId row);
    void indexRemove(RowId row);

    // Cursor.
    void ensureCalc(RowId row);
    void settle(bool scrolled);
    void notifyData();
    void notifyCurrent();
    void checkActive() const;
    void checkBrowse();
    void reset();
};

}  // namespace zx
