/*
 * Holds a table of records with a cursor, an optional filter and fields worked out on demand.
 * open() lets openData() hand over rows, adoptRows() moves them into the typed store and links
 * them in order, and rebuildView() then prepares the visible rows. Navigation posts a pending edit
 * first, and a move that finds a record ends in settle(), which refreshes calculated fields and
 * tells listeners. The current value comes from the row being calculated, the edit buffer or the
 * store, in that order. A change of the field list has to be followed by fieldsChanged(), which
 * keeps the cached types right.
 */
#include "platform/data/dataset.h"

#include <algorithm>

#include "platform/data/dataset_impl.h"
#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

// Tells whether a value can go into the column as it is; otherwise it goes through
// Field::coerce(). Null always fits, an Empty value never does. With size 5 the text abc fits a
// String but not a FixedChar, which needs exactly five characters; a size of 0 or less sets no
// limit.
bool storedAs(const Value& v, const FieldDef& def) {
    switch (v.type()) {
        case ValueType::Null:
            return true;
        case ValueType::Empty:
            return false;
        default:
            break;
    }
    switch (def.type) {
        case FieldType::Unknown:
            return true;
        case FieldType::SmallInt:
            return v.type() == ValueType::Int16;
        case FieldType::Integer:
        case FieldType::Word:
            return v.type() == ValueType::Int32;
        case FieldType::LargeInt:
            return v.type() == ValueType::Int64;
        case FieldType::Boolean:
            return v.type() == ValueType::Boolean;
        case FieldType::Float:
        case FieldType::Currency:
            return v.type() == ValueType::Double;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            return v.type() == ValueType::DateTime;
        case FieldType::String:
        case FieldType::WideString:
            return v.isText() && (def.size <= 0 || v.toText().size() <= def.size);
        case FieldType::FixedChar:
            return v.isText() && (def.size <= 0 || v.toText().size() == def.size);
        case FieldType::Memo:
            return v.isText();
        case FieldType::Blob:
        case FieldType::Graphic:
            return v.type() == ValueType::Blob;
    }
    return true;
}

// Texts of a bounded size are checked cell by cell.
bool sizeBound(const FieldDef& def) {
    switch (def.type) {
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::FixedChar:
            return def.size > 0;
        default:
            return false;
    }
}

}  // namespace

// ---- records

void Dataset::Impl::fieldsChanged() {
    keyFieldIndexes.clear();
    types.clear();
    anyCalculated = false;
    for (const auto& f : fields) {
        types.push_back(f->dataType());
        anyCalculated = anyCalculated || f->isCalculated();
    }
}

// Turns the rows handed over, either a whole RowStore in incoming or records in staged, into the
// live store and rebuilds the links and the order for them. Placing the cursor is left to the
// caller.
void Dataset::Impl::adoptRows() {
    const size_t width = fields.size();
    // Calculated fields get typed columns too: they are filled for every
    // record a walk visits, and a whole value a cell would double the set.
    std::vector<FieldType> columnTypes(width);
    for (size_t i = 0; i < width; ++i) {
        columnTypes[i] = fields[i]->dataType();
    }
    if (incoming) {
        store = std::move(*incoming);
        incoming.reset();
        std::vector<int> sources(width);
        for (size_t i = 0; i < width; ++i) {
            const bool fromColumn = !fields[i]->isCalculated() && int(i) < store.columnCount();
            sources[i] = fromColumn ? int(i) : -1;
        }
        store.arrange(sources, columnTypes);
        for (size_t i = 0; i < width; ++i) {
            const Field& f = *fields[i];
            // A column is converted cell by cell unless it already has the field's type, holds
            // only typed values and has no length limit.
            if (f.isCalculated() || (store.columnType(int(i)) == f.dataType() &&
                                     store.onlyTyped(int(i)) && !sizeBound(f.def()))) {
                continue;
            }
            store.convertColumn(int(i), f.dataType(), [&f](const Value& in, Value& out) {
                if (storedAs(in, f.def())) {
                    return false;
                }
                out = f.coerce(in);
                return true;
            });
        }
    } else {
        store = RowStore(columnTypes);
        store.reserve(int(staged.size()));
        for (Record& row : staged) {
            const int r = store.appendRow();
            // A record shorter than the field list fills only its first cells; values beyond the
            // last field are dropped.
            for (size_t i = 0; i < width && i < row.size(); ++i) {
                const Field& f = *fields[i];
                if (f.isCalculated()) {
                    continue;
                }
                store.set(r, int(i), storedAs(row[i], f.def()) ? row[i] : f.coerce(row[i]));
            }
            // Each record goes as soon as it is in the store, so that the
            // set is not held twice.
            Record().swap(row);
        }
        std::vector<Record>().swap(staged);
    }
    store.squeeze();
    const size_t n = size_t(store.rowCount());
    // For three rows prev becomes -1, 0, 1 and next 1, 2, -1, so -1 ends the chain both ways; keys
    // rise with the record order.
    links.assign(n, RowLinks{});
    for (size_t i = 0; i < n; ++i) {
        links[i].key = qint64(i) * kRowKeySpacing;
        links[i].prev = RowId(i) - 1;
        links[i].next = i + 1 < n ? RowId(i + 1) : -1;
    }
    head = n ? 0 : -1;
    tail = n ? RowId(n - 1) : -1;
    alive = int(n);
    order.resize(n);
    for (size_t i = 0; i < n; ++i) {
        order[i] = RowId(i);
    }
    orderValid = true;
    indexes.clear();
    view.clear();
}

// Drops rows, links, cursor and edit buffer but touches neither active nor state, nor the fields
// and the filter; open() and close() see to those themselves. bof and eof both true describe an
// empty set.
void Dataset::Impl::reset() {
    store = RowStore();
    std::vector<Record>().swap(staged);
    incoming.reset();
    links.clear();
    order.clear();
    orderValid = true;
    view.clear();
    indexes.clear();
    head = tail = -1;
    alive = 0;
    cur = -1;
    eof = bof = true;
    buffer.clear();
    editRow = insertBefore = cursorBeforeInsert = -1;
}

// ---- cursor

void Dataset::Impl::ensureCalc(RowId row) {
    RowLinks& l = links[size_t(row)];
    if (l.calcValid) {
        return;
    }
    if (!anyCalculated || !q->onCalcFields) {
        l.calcValid = true;
        return;
    }
    // Cleared first, so that a field the handler leaves alone reads as null and not as its
    // previous result.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i]->isCalculated()) {
            store.set(row, int(i), Value::null());
        }
    }
    // While calcRow is set, currentValue() reads that row and setCurrentValue() writes its
    // calculated fields. The old values are kept so that a calculation started during an edit or
    // within another one returns to where it was.
    const RowId savedRow = calcRow;
    const DatasetState savedState = state;
    calcRow = row;
    state = DatasetState::CalcFields;
    struct Restore {
        Impl* d;
        RowId row;
        DatasetState state;
        ~Restore() {
            d->calcRow = row;
            d->state = state;
        }
    } restore{this, savedRow, savedState};
    // If the handler throws, Restore still runs and calcValid stays false, so the next access
    // tries again.
    q->onCalcFields(*q);
    links[size_t(row)].calcValid = true;
}

// After the cursor moved onto a record (or an insert began): calculated
// fields of that record, then the after-scroll event, then the controls.
void Dataset::Impl::settle(bool scrolled) {
    if (cur >= 0 && state == DatasetState::Browse) {
        links[size_t(cur)].calcValid = false;
        ensureCalc(cur);
    }
    if (scrolled && q->afterScroll) {
        q->afterScroll(*q);
    }
    notifyCurrent();
}

void Dataset::Impl::notifyData() {
    // While controls are disabled any number of changes collapse into one flag, for which
    // enableControls() sends a single signal.
    if (disabled) {
        pendingData = true;
    } else {
        emit q->dataChanged();
    }
}

void Dataset::Impl::notifyCurrent() {
    if (disabled) {
        pendingCurrent = true;
    } else {
        emit q->currentChanged();
    }
}

void Dataset::Impl::checkActive() const {
    if (!active) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                                .arg(q->objectName()));
    }
}

// Called before the cursor moves, so an exception from post() ends the move before cur is
// reassigned.
void Dataset::Impl::checkBrowse() {
    checkActive();
    if (editing()) {
        q->post();
    }
}

// ---- Dataset

Dataset::Dataset(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this)) {}

Dataset::~Dataset() = default;

Field& Dataset::addField(const FieldDef& def) {
    // openData() may add fields while the set opens. Those do not make the field list persistent,
    // and close() removes them again unless it already was.
    if (d->active && !d->opening) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on an open dataset")
                                .arg(objectName()));
    }
    if (findField(def.name)) {
        throw DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(def.name));
    }
    if (!d->opening) {
        d->persistent = true;
    }
    d->fields.push_back(std::make_unique<Field>(this, int(d->fields.size()), def));
    d->fieldsChanged();
    return *d->fields.back();
}

void Dataset::clearFields() {
    if (d->active) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on an open dataset")
                                .arg(objectName()));
    }
    d->fields.clear();
    d->persistent = false;
    d->fieldsChanged();
    // Parsed afresh from its text, since a bound filter may still refer to the removed fields;
    // open() binds it again.
    d->filter = FilterExpression::parse(d->filterText);
}

int Dataset::fieldCount() const {
    return int(d->fields.size());
}

Field& Dataset::field(int index) const {
    if (index < 0 || index >= fieldCount()) {
        throw DatabaseError(QStringLiteral("Field index out of range"));
    }
    return *d->fields[size_t(index)];
}

Field* Dataset::findField(const QString& name) const {
    // Names differing in length never match: the letter-case comparison,
    // the slow part, is left to the few of the same length.
    for (const auto& f : d->fields) {
        const QString& fieldName = f->fieldName();
        if (fieldName.size() == name.size() && fieldName.compare(name, Qt::CaseInsensitive) == 0) {
            return f.get();
        }
    }
    return nullptr;
}

Field& Dataset::fieldByName(const QString& name) const {
    Field* f = findField(name);
    if (!f) {
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    }
    return *f;
}

bool Dataset::hasPersistentFields() const {
    return d->persistent;
}

void Dataset::open() {
    if (d->active) {
        return;
    }
    if (beforeOpen) {
        beforeOpen(*this);
    }
    try {
        // Must come before openData(), because it also empties staged and incoming; rows set while
        // the dataset was closed are dropped here.
        d->reset();
        // While this is set, addField() is allowed on the active dataset and setRows() only stores
        // the rows, leaving adoptRows() to run once below.
        d->opening = true;
        d->active = true;
        d->state = DatasetState::Browse;
        openData();
        d->opening = false;
        d->adoptRows();
        if (!d->filter.isBound()) {
            if (d->filtered) {
                d->filter.bind(*this);
            } else {
                try {
                    d->filter.bind(*this);
                } catch (const DatabaseError&) {
                    // Checked again when filtering is switched on.
                }
            }
        }
        d->rebuildView();
    } catch (...) {
        // Puts the dataset back to closed, without fields unless they are persistent, before the
        // error goes on. Exceptions from the events further down come after this block and leave
        // the dataset open.
        d->opening = false;
        d->active = false;
        d->state = DatasetState::Inactive;
        d->reset();
        if (!d->persistent) {
            d->fields.clear();
            d->fieldsChanged();
        }
        throw;
    }
    // The cursor is placed before the events below fire, so handlers already see the first visible
    // record; in an empty set bof and eof are both true.
    d->cur = d->firstVisible();
    d->bof = true;
    d->eof = d->cur < 0;
    emit opened();
    if (afterOpen) {
        afterOpen(*this);
    }
    d->notifyData();
    d->settle(d->cur >= 0);
}

void Dataset::close() {
    if (!d->active) {
        return;
    }
    if (beforeClose) {
        beforeClose(*this);
    }
    closeData();
    d->active = false;
    d->state = DatasetState::Inactive;
    d->reset();
    if (!d->persistent) {
        d->fields.clear();
        d->fieldsChanged();
        d->filter = FilterExpression::parse(d->filterText);
    }
    emit closed();
    d->notifyData();
}

bool Dataset::active() const {
    return d->active;
}

DatasetState Dataset::state() const {
    return d->state;
}

void Dataset::first() {
    d->checkBrowse();
    d->cur = d->firstVisible();
    d->bof = true;
    d->eof = d->cur < 0;
    d->settle(d->cur >= 0);
}

void Dataset::last() {
    d->checkBrowse();
    d->cur = d->lastVisible();
    d->eof = true;
    d->bof = d->cur < 0;
    d->settle(d->cur >= 0);
}

void Dataset::next() {
    d->checkBrowse();
    if (d->eof) {
        return;
    }
    // Stepping past the end sets eof but keeps cur on the last record and fires no scroll event.
    // With two records, the first next() moves to the second and another one sets eof.
    const RowId n = d->nextVisible(d->cur);
    if (n < 0) {
        d->eof = true;
        return;
    }
    d->cur = n;
    d->bof = false;
    d->settle(true);
}

void Dataset::prior() {
    d->checkBrowse();
    if (d->bof) {
        return;
    }
    const RowId p = d->priorVisible(d->cur);
    if (p < 0) {
        d->bof = true;
        return;
    }
    d->cur = p;
    d->eof = false;
    d->settle(true);
}

bool Dataset::eof() const {
    return !d->active || d->eof;
}

bool Dataset::bof() const {
    return !d->active || d->bof;
}

bool Dataset::isEmpty() const {
    return !d->active || (d->visibleCount() == 0 && d->state != DatasetState::Insert);
}

int Dataset::recordCount() const {
    return d->active ? d->visibleCount() : 0;
}

int Dataset::recNo() const {
    if (!d->active || d->cur < 0) {
        return 0;
    }
    return d->positionOf(d->cur) + 1;
}

void Dataset::setRecNo(int recNo) {
    d->checkBrowse();
    if (recNo < 1 || recNo > d->visibleCount()) {
        return;
    }
    d->cur = d->visible()[size_t(recNo - 1)];
    d->bof = d->eof = false;
    d->settle(true);
}

Dataset::Bookmark Dataset::bookmark() const {
    return d->active ? d->cur : -1;
}

bool Dataset::bookmarkValid(Bookmark bookmark) const {
    // A bookmark is a row id, good only until adoptRows() numbers the rows anew. The range test
    // must come first because the next one indexes links with it.
    return d->active && bookmark >= 0 && size_t(bookmark) < d->links.size() &&
           d->links[size_t(bookmark)].alive && d->passes(RowId(bookmark));
}

void Dataset::gotoBookmark(Bookmark bookmark) {
    // Posted before the check, because the edit may change whether the record passes the filter.
    d->checkBrowse();
    if (!bookmarkValid(bookmark)) {
        throw DatabaseError(QStringLiteral("%1: Record not found").arg(objectName()));
    }
    d->cur = RowId(bookmark);
    d->bof = d->eof = false;
    d->settle(true);
}

void Dataset::disableControls() {
    ++d->disabled;
}

void Dataset::enableControls() {
    // Calls nest: only the one that brings the counter to 0 sends signals, and a surplus call at 0
    // does nothing.
    if (d->disabled == 0 || --d->disabled > 0) {
        return;
    }
    if (d->pendingData) {
        d->pendingData = false;
        emit dataChanged();
    }
    if (d->pendingCurrent) {
        d->pendingCurrent = false;
        emit currentChanged();
    }
}

bool Dataset::controlsDisabled() const {
    return d->disabled > 0;
}

// The row is a position among the visible records, not a row id. The stored value is returned even
// while that record is being edited.
Value Dataset::valueAt(int row, int fieldIndex) const {
    if (!d->active || row < 0 || row >= d->visibleCount() || fieldIndex < 0 ||
        fieldIndex >= fieldCount()) {
        return Value::null();
    }
    const RowId r = d->visible()[size_t(row)];
    if (d->fields[size_t(fieldIndex)]->isCalculated()) {
        d->ensureCalc(r);
    }
    return d->store.value(r, fieldIndex);
}

Value Dataset::currentValue(int fieldIndex) const {
    if (fieldIndex < 0 || fieldIndex >= fieldCount()) {
        return Value::null();
    }
    // Must be tested before the edit buffer: a handler computing some other row has to read that
    // row, even during an edit.
    if (d->calcRow >= 0) {
        return d->store.value(d->calcRow, fieldIndex);
    }
    if (d->editing()) {
        return d->buffer[size_t(fieldIndex)];
    }
    if (!d->active || d->cur < 0) {
        return Value::null();
    }
    if (d->fields[size_t(fieldIndex)]->isCalculated()) {
        d->ensureCalc(d->cur);
    }
    return d->store.value(d->cur, fieldIndex);
}

void Dataset::setCurrentValue(int fieldIndex, const Value& value) {
    const Field& f = field(fieldIndex);
    // Inside onCalcFields only calculated fields can be written, straight into the store. Any
    // other field throws there, even if an edit is open.
    if (d->calcRow >= 0 && f.isCalculated()) {
        d->store.set(d->calcRow, fieldIndex, value);
        return;
    }
    if (!d->editing() || d->calcRow >= 0) {
        throw DatabaseError(
            QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    }
    d->buffer[size_t(fieldIndex)] = value;
}

void Dataset::Impl::replaceRows() {
    if (active && !opening) {
        adoptRows();
        rebuildView();
        cur = firstVisible();
        bof = true;
        eof = cur < 0;
        notifyData();
        settle(cur >= 0);
    }
}

void Dataset::setRows(std::vector<Record> rows) {
    d->staged = std::move(rows);
    // adoptRows() prefers incoming, so an older store left there would hide these records.
    d->incoming.reset();
    d->replaceRows();
}

void Dataset::setRows(RowStore rows) {
    d->incoming = std::move(rows);
    std::vector<Record>().swap(d->staged);
    d->replaceRows();
}

std::vector<Record>& Dataset::rows() {
    // This is the staging list, which adoptRows() empties; the live records are in the store.
    return d->staged;
}

void Dataset::clearRows() {
    setRows(std::vector<Record>{});
}

void Dataset::forEachRecord(const std::function<void(const Record&)>& visit) const {
    // Follows the links, so records hidden by the filter are visited too. Calculated cells are
    // passed as the store holds them, without a fresh calculation.
    for (RowId r = d->head; r >= 0; r = d->links[size_t(r)].next) {
        visit(d->store.record(r));
    }
}

}  // namespace zx
