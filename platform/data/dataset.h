#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/field.h"
#include "platform/data/row_store.h"
#include "platform/data/value.h"

namespace zx {

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };

enum LocateOption : unsigned { LocateCaseInsensitive = 1, LocatePartialKey = 2 };
enum FilterOption : unsigned { FilterCaseInsensitive = 1, FilterNoPartialCompare = 2 };

// A set of records with a cursor, as the suite's data layer has it. All
// records live in memory once open, by column in a RowStore: provider
// datasets fetch them on open, the in-memory client dataset keeps its own.
// The object's name is the component name.
class Dataset : public QObject {
    Q_OBJECT
  public:
    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // Fields. Persistent fields are added before the first open; without any,
    // a dataset takes them from what it opens.
    Field& addField(const FieldDef& def);
    void clearFields();
    int fieldCount() const;
    Field& field(int index) const;
    Field* findField(const QString& name) const;    // letter case ignored
    Field& fieldByName(const QString& name) const;  // DatabaseError when absent
    bool hasPersistentFields() const;

    // Opening and closing; open runs beforeOpen, then openData, then afterOpen
    // and moves to the first record. An exception leaves the dataset closed.
    void open();
    void close();
    bool active() const;
    void setActive(bool active) { active ? open() : close(); }
    DatasetState state() const;

    // Cursor, always under the filter when filtering is on.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;
    int recNo() const;  // 1-based; 0 when there is no current record
    void setRecNo(int recNo);

    using Bookmark = qint64;  // stable record identity
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);

    // While disabled, moves send no currentChanged and controls do not repaint.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // keyFields "a;b;c"; keyValues a single value or an array with one
    // element per key field. Moves to the match and returns true, or stays.
    bool locate(const QString& keyFields, const Value& keyValues, unsigned options = 0);

    // Filter text: comparisons of fields with numbers and quoted texts, AND,
    // OR, NOT, parentheses. A text that does not parse or names an unknown
    // field raises DatabaseError and changes nothing.
    QString filter() const;
    void setFilter(const QString& text);
    bool filtered() const;
    void setFiltered(bool on);
    unsigned filterOptions() const;
    void setFilterOptions(unsigned options);

    // Writing, for in-memory sets: insert puts a new record at the current
    // position, append at the end; fields are written between that and post.
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();

    // Random access for grids: the value of a field on row (0-based, under
    // the filter) without moving the cursor; calculated fields are computed
    // for that row only when asked.
    Value valueAt(int row, int fieldIndex) const;

    // Every stored record in dataset order, whatever the filter; calculated
    // fields as last worked out. The record is made for the visit.
    void forEachRecord(const std::function<void(const Record&)>& visit) const;

    // Events, as the suite binds them in its resources.
    std::function<void(Dataset&)> beforeOpen;
    std::function<void(Dataset&)> afterOpen;
    std::function<void(Dataset&)> beforeClose;
    std::function<void(Dataset&)> afterScroll;
    std::function<void(Dataset&)> onCalcFields;

    // Field access on the current record (used by Field).
    Value currentValue(int fieldIndex) const;
    void setCurrentValue(int fieldIndex, const Value& value);

  signals:
    void opened();
    void closed();
    void dataChanged();     // records, filter or fields changed
    void currentChanged();  // the cursor moved

  protected:
    // Fills the records on open. Subclasses call setRows; a subclass without
    // persistent fields defines them first with addField.
    virtual void openData() = 0;
    virtual void closeData() {}
    // setRows while open replaces the records and moves to the first one.
    // rows() holds records handed over record by record, for filling inside
    // openData; they move into the column store when the open ends.
    void setRows(std::vector<Record> rows);
    // The same with the records already by column, one column per field in
    // field order; cells are converted to their fields' types.
    void setRows(RowStore rows);
    std::vector<Record>& rows();
    void clearRows();

  public:
    struct Impl;

  private:
    std::unique_ptr<Impl> d;
};

}  // namespace zx
