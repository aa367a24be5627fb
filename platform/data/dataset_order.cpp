/*
 * Dataset order is held in a linked list whose keys rise from head to tail. The list makes
 * inserting and removing cheap, and the keys let a set of rows be sorted or searched without
 * walking it. Cursor steps follow the links when no filter is on, and positions in the view
 * otherwise. The flat order list is a cache, filled from the links when a position is asked for.
 */
#include <algorithm>

#include "platform/data/dataset_impl.h"

namespace zx {

void Dataset::Impl::ensureOrder() {
    if (orderValid) {
        return;
    }
    order.clear();
    order.reserve(size_t(alive));
    for (RowId r = head; r >= 0; r = links[size_t(r)].next) {
        order.push_back(r);
    }
    orderValid = true;
}

const std::vector<RowId>& Dataset::Impl::visible() {
    if (filterOn()) {
        return view;
    }
    ensureOrder();
    return order;
}

int Dataset::Impl::positionOf(RowId row) {
    if (row < 0) {
        return -1;
    }
    const std::vector<RowId>& rows = visible();
    // Binary search works because both lists are kept in ascending key order. A row hidden by the
    // filter is not found and gives -1.
    auto it = std::lower_bound(rows.begin(), rows.end(), row,
                               [this](RowId a, RowId b) { return keyLess(a, b); });
    return it != rows.end() && *it == row ? int(it - rows.begin()) : -1;
}

RowId Dataset::Impl::firstVisible() const {
    if (filterOn()) {
        return view.empty() ? -1 : view.front();
    }
    return head;
}

RowId Dataset::Impl::lastVisible() const {
    if (filterOn()) {
        return view.empty() ? -1 : view.back();
    }
    return tail;
}

RowId Dataset::Impl::nextVisible(RowId row) {
    if (row < 0) {
        return -1;
    }
    if (!filterOn()) {
        return links[size_t(row)].next;
    }
    const int pos = positionOf(row);
    return pos >= 0 && size_t(pos + 1) < view.size() ? view[size_t(pos + 1)] : -1;
}

RowId Dataset::Impl::priorVisible(RowId row) {
    if (row < 0) {
        return -1;
    }
    if (!filterOn()) {
        return links[size_t(row)].prev;
    }
    const int pos = positionOf(row);
    return pos > 0 ? view[size_t(pos - 1)] : -1;
}

void Dataset::Impl::relabel() {
    qint64 key = 0;
    // Keys become 0, 2^32, 2^33 and so on. Relative order is unchanged, so lists already sorted by
    // key stay sorted.
    for (RowId r = head; r >= 0; r = links[size_t(r)].next) {
        links[size_t(r)].key = key;
        key += kRowKeySpacing;
    }
}

void Dataset::Impl::link(RowId row, RowId before) {
    RowLinks& l = links[size_t(row)];
    if (before < 0) {
        l.prev = tail;
        l.next = -1;
        l.key = tail >= 0 ? links[size_t(tail)].key + kRowKeySpacing : 0;
        if (tail >= 0) {
            links[size_t(tail)].next = row;
        } else {
            head = row;
        }
        tail = row;
        return;
    }
    const RowId prev = links[size_t(before)].prev;
    const qint64 high = links[size_t(before)].key;
    // Before the first record there is no lower neighbour, so one is assumed two spacings down;
    // keys may therefore go negative.
    const qint64 low = prev >= 0 ? links[size_t(prev)].key : high - 2 * kRowKeySpacing;
    // A gap below 2 has no whole number strictly inside. The row is not in the list yet, so
    // relabel skips it, and the second call finds a gap of at least 2^32 and cannot recurse again.
    if (high - low < 2) {
        relabel();
        link(row, before);
        return;
    }
    // Repeated inserts at one place take small steps, so a gap lasts long.
    l.key = high - std::max<qint64>(1, std::min<qint64>((high - low) / 2, qint64(1) << 20));
    // With neighbours at 0 and 2^32 the key is 2^32 - 2^20. Inserting before each newly placed
    // record allows about 4,000 such steps; inserting before the same record halves the gap each
    // time and lasts about twenty.
    l.prev = prev;
    l.next = before;
    links[size_t(before)].prev = row;
    if (prev >= 0) {
        links[size_t(prev)].next = row;
    } else {
        head = row;
    }
}

void Dataset::Impl::unlink(RowId row) {
    RowLinks& l = links[size_t(row)];
    if (l.prev >= 0) {
        links[size_t(l.prev)].next = l.next;
    } else {
        head = l.next;
    }
    if (l.next >= 0) {
        links[size_t(l.next)].prev = l.prev;
    } else {
        tail = l.prev;
    }
    // The key is left alone; only the links are cleared.
    l.prev = l.next = -1;
}

}  // namespace zx
