#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/data/field.h"
#include "platform/data/row_store.h"
#include "platform/data/value.h"

namespace zx {

class Dataset;

// A dataset's filter text, parsed: comparisons (= <> < > <= >=) of fields,
// numbers and quoted texts, joined by AND, OR, NOT and parentheses. Field
// names are bound to a dataset's fields, letter case ignored.
class FilterExpression {
  public:
    FilterExpression();
    ~FilterExpression();
    FilterExpression(const FilterExpression&);
    FilterExpression& operator=(const FilterExpression&);

    // DatabaseError with the reason when the text does not parse. An empty
    // or blank text gives an expression that every record passes.
    static FilterExpression parse(const QString& text);

    bool isEmpty() const;
    bool isBound() const;
    // DatabaseError for an unknown field or a constant that cannot be
    // compared with its field; the expression is unchanged then.
    void bind(const Dataset& dataset);
    bool usesCalculatedFields() const;

    bool matches(const RowStore& rows, int row, bool caseInsensitive) const;

    // For a conjunction of "field = constant" over distinct data fields whose
    // constants are of the field's kind (numbers for numeric fields, texts
    // for text fields): the pairs, so that a hash index can answer it.
    struct Equality {
        int field;
        Value constant;
    };
    std::optional<std::vector<Equality>> equalities() const;

    struct Node;

  private:
    std::shared_ptr<Node> root_;
    bool bound_ = false;
};

}  // namespace zx
