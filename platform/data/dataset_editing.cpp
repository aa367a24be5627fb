/*
 * Field edits reach the stored records only in post. insert, append and edit prepare a buffer and
 * a state; post writes the buffer to the store, and cancel drops it. post and deleteRecord also
 * keep what is built over the store in step: the linked order, the value indexes, the filtered
 * view and the lazily built order list. Index keys are worked out from stored values, so a record
 * leaves the indexes before its values change and enters them afterwards.
 */
#include <algorithm>

#include "platform/data/dataset.h"
#include "platform/data/dataset_impl.h"
#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

// The row must already be linked, because its place is found by binary search on the ordering
// keys. Among keys 0, 100 and 200, a row with key 150 goes before the last.
void insertSorted(std::vector<RowId>& rows, RowId row, const Dataset::Impl& d) {
    auto it = std::lower_bound(rows.begin(), rows.end(), row,
                               [&d](RowId a, RowId b) { return d.keyLess(a, b); });
    rows.insert(it, row);
}

// Takes a record out of the visible rows; returns the one that now stands at
// its place (or the last, or none).
RowId removeVisible(Dataset::Impl& d, RowId row) {
    // The row must still have its key and links here. From a view of rows 4, 7 and 9, taking out 7
    // returns 9, while taking out 9 returns 7.
    std::vector<RowId>& rows = d.filterOn() ? d.view : d.order;
    // The order list is not current in this case, so nothing is erased and the neighbour comes
    // from the links.
    if (!d.filterOn() && !d.orderValid) {
        const RowId next = d.links[size_t(row)].next;
        return next >= 0 ? next : d.links[size_t(row)].prev;
    }
    auto it = std::lower_bound(rows.begin(), rows.end(), row,
                               [&d](RowId a, RowId b) { return d.keyLess(a, b); });
    if (it == rows.end() || *it != row) {
        return -1;
    }
    it = rows.erase(it);
    if (it != rows.end()) {
        return *it;
    }
    return rows.empty() ? -1 : rows.back();
}

}  // namespace

void Dataset::insert() {
    d->checkBrowse();
    d->buffer.assign(d->fields.size(), Value::null());
    // cancel needs the old cursor and post needs the place, so both are kept. With no current
    // record both are -1, and link then puts the record at the end.
    d->cursorBeforeInsert = d->cur;
    d->insertBefore = d->cur;
    d->state = DatasetState::Insert;
    d->eof = d->bof = false;
    d->settle(true);
}

void Dataset::append() {
    d->checkBrowse();
    d->buffer.assign(d->fields.size(), Value::null());
    d->cursorBeforeInsert = d->cur;
    d->insertBefore = -1;
    d->state = DatasetState::Insert;
    d->eof = d->bof = false;
    d->settle(true);
}

void Dataset::edit() {
    d->checkActive();
    if (d->editing()) {
        return;
    }
    if (d->cur < 0) {
        insert();
        return;
    }
    // The buffer is a copy, so the store and the indexes keep the old values until post.
    d->buffer = d->store.record(d->cur);
    d->editRow = d->cur;
    d->state = DatasetState::Edit;
}

void Dataset::post() {
    d->checkActive();
    if (d->state == DatasetState::Insert) {
        // Checked before anything is stored: if this throws, the state is still Insert and the
        // buffer is intact, so the value can be filled in and post called again.
        for (size_t i = 0; i < d->fields.size(); ++i) {
            const Field& f = *d->fields[i];
            if (f.required() && !f.isCalculated() && d->buffer[i].isNullOrEmpty()) {
                throw DatabaseError(
                    QStringLiteral("Field '%1' must have a value").arg(f.fieldName()));
            }
        }
        const RowId row = d->store.appendRecord(d->buffer);
        // links is addressed by row id, so it must grow along with the store before link touches
        // the new row.
        d->links.push_back(RowLinks{});
        d->link(row, d->insertBefore);
        ++d->alive;
        d->indexAdd(row);
        d->state = DatasetState::Browse;
        if (d->filterOn()) {
            if (d->passes(row)) {
                insertSorted(d->view, row, *d);
                d->cur = row;
            } else {
                // Posted outside the filter: it leaves the view.
                d->cur = d->cursorBeforeInsert;
            }
            d->orderValid = false;
        } else {
            // A current order list is patched instead of rebuilt; a stale one waits for
            // ensureOrder. A record added at the end has the highest key and needs no search.
            if (d->orderValid) {
                if (d->insertBefore < 0) {
                    d->order.push_back(row);
                } else {
                    insertSorted(d->order, row, *d);
                }
            }
            d->cur = row;
        }
        d->buffer.clear();
        d->eof = d->bof = d->cur < 0;
        d->notifyData();
        d->settle(false);
        return;
    }
    if (d->state == DatasetState::Edit) {
        const RowId row = d->editRow;
        // The old bucket can be found only while the old values are stored. After setRecord a
        // changed key field would lead to another bucket and leave a stale entry.
        d->indexRemove(row);
        d->store.setRecord(row, d->buffer);
        d->links[size_t(row)].calcValid = false;
        d->indexAdd(row);
        d->state = DatasetState::Browse;
        d->buffer.clear();
        d->editRow = -1;
        if (d->filterOn() && !d->passes(row)) {
            d->cur = removeVisible(*d, row);
            d->eof = d->bof = d->cur < 0;
        }
        d->notifyData();
        d->settle(false);
    }
}

void Dataset::cancel() {
    if (d->state == DatasetState::Insert) {
        // A pending insert has no stored row yet, so putting the cursor back undoes it.
        d->cur = d->cursorBeforeInsert;
    }
    if (d->editing()) {
        d->state = DatasetState::Browse;
        d->buffer.clear();
        d->editRow = -1;
        d->eof = d->bof = d->cur < 0;
        d->settle(false);
    }
}

void Dataset::deleteRecord() {
    d->checkActive();
    if (d->state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (d->state == DatasetState::Edit) {
        cancel();
    }
    if (d->cur < 0) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on an empty dataset")
                                .arg(objectName()));
    }
    const RowId row = d->cur;
    // Looked up before the removal, since the view and the links no longer lead on from the row
    // afterwards. Deleting the last record falls back to the one before it.
    RowId next = d->nextVisible(row);
    if (next < 0) {
        next = d->priorVisible(row);
    }
    if (d->filterOn()) {
        removeVisible(*d, row);
        d->orderValid = false;
    } else if (d->orderValid) {
        removeVisible(*d, row);
    }
    d->indexRemove(row);
    d->unlink(row);
    // The slot stays in place, marked and emptied, so the ids of other records, which serve as
    // bookmarks, do not shift.
    d->links[size_t(row)].alive = false;
    d->store.clearRow(row);
    --d->alive;
    d->cur = next;
    d->eof = d->bof = next < 0;
    d->notifyData();
    d->settle(next >= 0);
}

}  // namespace zx
