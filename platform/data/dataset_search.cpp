/*
 * Filtering and locating share hash indexes that map the values of some fields to the rows holding
 * them. An index is built on the first search over its fields and letter case rule, then kept
 * current through indexAdd and indexRemove. Both searches use one when they ask for plain
 * equality, and otherwise test records one by one in dataset order. Indexes cover records whatever
 * the filter, and their buckets are in no fixed order, so callers sort the rows or choose by
 * ordering key, and locate also tests the filter.
 */
#include <algorithm>

#include "platform/data/dataset.h"
#include "platform/data/dataset_impl.h"
#include "platform/data/value_compare.h"
#include "platform/runtime/exceptions.h"

namespace zx {

// ---- indexes

RecordIndex& Dataset::Impl::indexFor(const std::vector<int>& fieldIndexes, bool caseInsensitive) {
    // Field lists are compared element by element, so callers pass them in ascending order;
    // otherwise the same fields would get a second index.
    for (auto& index : indexes) {
        if (index->fields == fieldIndexes && index->caseInsensitive == caseInsensitive) {
            return *index;
        }
    }
    auto index = std::make_unique<RecordIndex>();
    index->fields = fieldIndexes;
    index->caseInsensitive = caseInsensitive;
    index->buckets.reserve(alive);
    for (RowId r = head; r >= 0; r = links[size_t(r)].next) {
        index->buckets[keyOf(*index, r)].push_back(r);
    }
    // The index is held by pointer, so references returned earlier stay valid when this vector
    // grows.
    indexes.push_back(std::move(index));
    return *indexes.back();
}

QByteArray Dataset::Impl::keyOf(const RecordIndex& index, RowId row) const {
    QByteArray key;
    key.reserve(16 * qsizetype(index.fields.size()));
    // Parts are joined in the index's field order. Search keys have to be put together in the same
    // order with the same types and case rule, or equal values would give different bytes.
    for (int f : index.fields) {
        appendKeyPart(key, store.value(row, f), types[size_t(f)], index.caseInsensitive);
    }
    return key;
}

void Dataset::Impl::indexAdd(RowId row) {
    for (auto& index : indexes) {
        index->buckets[keyOf(*index, row)].push_back(row);
    }
}

void Dataset::Impl::indexRemove(RowId row) {
    for (auto& index : indexes) {
        // The key is recomputed from the store, so this has to run before the record's values are
        // overwritten or cleared.
        auto it = index->buckets.find(keyOf(*index, row));
        if (it == index->buckets.end()) {
            continue;
        }
        std::vector<RowId>& bucket = it.value();
        auto pos = std::find(bucket.begin(), bucket.end(), row);
        // The last entry fills the hole, which avoids shifting the rest but loses the order:
        // removing 3 from 3, 8, 5 leaves 5, 8.
        if (pos != bucket.end()) {
            *pos = bucket.back();
            bucket.pop_back();
        }
        if (bucket.empty()) {
            index->buckets.erase(it);
        }
    }
}

// ---- filter

bool Dataset::Impl::passes(RowId row) {
    // With filtering off every row passes, so locate can call this without checking first.
    if (!filterOn()) {
        return true;
    }
    // Calculated values are worked out on demand, so they have to be brought up to date before the
    // filter reads them.
    if (filter.usesCalculatedFields()) {
        ensureCalc(row);
    }
    return filter.matches(store, row, caseInsensitiveFilter());
}

void Dataset::Impl::rebuildView() {
    view.clear();
    if (!filterOn()) {
        return;
    }
    const auto equalities = filter.equalities();
    if (equalities) {
        // Field = constant on every field: the matching records come from an
        // index, so the cost follows the records selected, not the set.
        const auto& pairs = *equalities;
        std::vector<size_t> byField(pairs.size());
        for (size_t i = 0; i < byField.size(); ++i) {
            byField[i] = i;
        }
        // Conditions may come in any field order, while an index wants ascending fields. For
        // conditions on fields 4 and 1, byField becomes 1, 0 and the index is asked for fields 1,
        // 4; the constants are then appended in that same order.
        std::sort(byField.begin(), byField.end(),
                  [&pairs](size_t a, size_t b) { return pairs[a].field < pairs[b].field; });
        std::vector<int> fieldIndexes;
        for (size_t i : byField) {
            fieldIndexes.push_back(pairs[i].field);
        }
        const bool ci = caseInsensitiveFilter();
        RecordIndex& index = indexFor(fieldIndexes, ci);
        QByteArray key;
        for (size_t i : byField) {
            appendKeyPart(key, pairs[i].constant, types[size_t(pairs[i].field)], ci);
        }
        auto it = index.buckets.constFind(key);
        // No bucket means no match, and the view stays empty as cleared above.
        if (it != index.buckets.constEnd()) {
            view = it.value();
            // The view is a copy of the bucket, so sorting it leaves the index untouched.
            // positionOf depends on this order for its binary search.
            std::sort(view.begin(), view.end(), [this](RowId a, RowId b) { return keyLess(a, b); });
        }
        return;
    }
    // Walking in physical order yields a view that is already sorted.
    ensureOrder();
    for (RowId r : order) {
        if (passes(r)) {
            view.push_back(r);
        }
    }
}

void Dataset::Impl::applyFilter() {
    // A closed dataset only remembers the setting; there are no records to select from.
    if (!active) {
        return;
    }
    checkBrowse();
    rebuildView();
    // The cursor does not try to stay on its record: applying a filter moves to the first match,
    // or to none with eof set.
    cur = firstVisible();
    bof = true;
    eof = cur < 0;
    notifyData();
    settle(false);
}

QString Dataset::filter() const {
    return d->filterText;
}

void Dataset::setFilter(const QString& text) {
    // A filter set again with its own text (the slip lines' filter, once per
    // report row) needs no new parse.
    if (text == d->filterText && d->filter.isBound()) {
        // The view is still rebuilt, and the cursor goes back to the first match as with a new
        // text.
        if (d->filterOn()) {
            d->applyFilter();
        }
        return;
    }
    // Parsed and bound in a local first, so an exception leaves the current filter as it was.
    // Before any fields exist binding is put off, and setFiltered does it when filtering is turned
    // on.
    FilterExpression expression = FilterExpression::parse(text);
    if (!d->fields.empty()) {
        expression.bind(*this);
    }
    const bool wasOn = d->filterOn();
    d->filterText = text;
    d->filter = std::move(expression);
    // The old state counts too: replacing an active filter with an empty text turns filtering off,
    // and the view and cursor must follow.
    if (wasOn || d->filterOn()) {
        d->applyFilter();
    }
}

bool Dataset::filtered() const {
    return d->filtered;
}

void Dataset::setFiltered(bool on) {
    if (on == d->filtered) {
        return;
    }
    // Binding comes before the flag changes, so a failure here leaves filtering off.
    if (on && !d->filter.isBound() && !d->fields.empty()) {
        d->filter.bind(*this);
    }
    const bool wasOn = d->filterOn();
    d->filtered = on;
    if (wasOn || d->filterOn()) {
        d->applyFilter();
    }
}

unsigned Dataset::filterOptions() const {
    return d->filterOptions;
}

void Dataset::setFilterOptions(unsigned options) {
    if (options == d->filterOptions) {
        return;
    }
    d->filterOptions = options;
    if (d->filterOn()) {
        d->applyFilter();
    }
}

// ---- locate

namespace {

bool locateMatches(const Value& stored, const Value& wanted, FieldType type, bool ci,
                   bool partial) {
    // Null and empty count as equal to each other and to nothing else. Without this test an empty
    // wanted text would be a prefix of every stored one in a partial search.
    if (wanted.isNullOrEmpty() || stored.isNullOrEmpty()) {
        return wanted.isNullOrEmpty() && stored.isNullOrEmpty();
    }
    // Numbers compare by value even in a partial search, so 1 does not find 12. A value that is no
    // number matches nothing.
    if (compareClassOf(type) == CompareClass::Number) {
        double x = 0;
        double y = 0;
        return tryNumber(stored, x) && tryNumber(wanted, y) && x == y;
    }
    const QString a = comparableText(stored, type, ci);
    const QString b = comparableText(wanted, type, ci);
    return partial ? a.startsWith(b) : a == b;
}

}  // namespace

bool Dataset::locate(const QString& keyFields, const Value& keyValues, unsigned options) {
    d->checkBrowse();
    // The cache goes by the exact text, so "a;b" and "a; b" are separate entries. An unknown name
    // throws before anything is cached.
    auto known = d->keyFieldIndexes.constFind(keyFields);
    if (known == d->keyFieldIndexes.constEnd()) {
        auto key = std::make_shared<Impl::KeyFields>();
        for (const QString& name : keyFields.split(QLatin1Char(';'))) {
            const Field& field = fieldByName(name.trimmed());
            key->fields.push_back(field.index());
            key->calculated = key->calculated || field.isCalculated();
        }
        std::vector<size_t> byField(key->fields.size());
        for (size_t i = 0; i < byField.size(); ++i) {
            byField[i] = i;
        }
        std::sort(byField.begin(), byField.end(),
                  [&](size_t a, size_t b) { return key->fields[a] < key->fields[b]; });
        // If "b;a" names fields 4 and 1, fields is 4, 1, sortedFields is 1, 4 and sortedPlaces is
        // 1, 0: the index key takes the second value first. For a repeated field only one place is
        // kept, which makes sortedFields shorter than fields.
        for (size_t i : byField) {
            if (key->sortedFields.empty() || key->sortedFields.back() != key->fields[i]) {
                key->sortedFields.push_back(key->fields[i]);
                key->sortedPlaces.push_back(i);
            }
        }
        known = d->keyFieldIndexes.insert(keyFields, std::move(key));
    }
    // Held here: an event of this dataset may search it by other fields.
    const std::shared_ptr<const Impl::KeyFields> key = known.value();
    const std::vector<int>& fieldIndexes = key->fields;
    const QList<Value> values = keyValues.isArray() ? keyValues.toArray() : QList<Value>{keyValues};
    if (values.size() != qsizetype(fieldIndexes.size())) {
        throw DatabaseError(QStringLiteral("%1: %2 key values given for the %3 key fields \"%4\"")
                                .arg(objectName())
                                .arg(values.size())
                                .arg(fieldIndexes.size())
                                .arg(keyFields));
    }
    const bool ci = (options & LocateCaseInsensitive) != 0;
    const bool partial = (options & LocatePartialKey) != 0;
    // A field named twice in the list cannot be looked up by one index key.
    bool indexable =
        !partial && !key->calculated && key->sortedFields.size() == fieldIndexes.size();

    RowId found = -1;
    if (indexable) {
        // Lookups repeat on the same key fields: one index answers them all.
        QByteArray text;
        text.reserve(16 * qsizetype(fieldIndexes.size()));
        for (size_t n = 0; n < key->sortedFields.size(); ++n) {
            appendKeyPart(text, values[qsizetype(key->sortedPlaces[n])],
                          d->types[size_t(key->sortedFields[n])], ci);
        }
        const RecordIndex& index = d->indexFor(key->sortedFields, ci);
        auto it = index.buckets.constFind(text);
        if (it != index.buckets.constEnd()) {
            for (RowId r : it.value()) {
                // The bucket is unordered and ignores the filter, so the passing row with the
                // lowest ordering key is kept. The key is compared first, which spares the filter
                // test for rows that could not win.
                if ((found < 0 || d->keyLess(r, found)) && d->passes(r)) {
                    found = r;
                }
            }
        }
    }
    if (!indexable) {
        // The rows are already filtered and in dataset order, so the first match is the answer.
        // Values are compared in the order of the list, and a field named twice must match both of
        // its values.
        for (RowId r : d->visible()) {
            bool match = true;
            for (size_t i = 0; match && i < fieldIndexes.size(); ++i) {
                const int f = fieldIndexes[i];
                if (d->fields[size_t(f)]->isCalculated()) {
                    d->ensureCalc(r);
                }
                match = locateMatches(d->store.value(r, f), values[qsizetype(i)],
                                      d->types[size_t(f)], ci, partial);
            }
            if (match) {
                found = r;
                break;
            }
        }
    }
    // Nothing has touched the cursor up to here, so a failed search leaves it in place.
    if (found < 0) {
        return false;
    }
    d->cur = found;
    d->bof = d->eof = false;
    d->settle(true);
    return true;
}

}  // namespace zx
