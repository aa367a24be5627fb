#pragma once

#include <QComboBox>
#include <QStringList>

#include "platform/components/standard_controls.h"

namespace zx {

// The company combo: Codigos runs parallel to the items. OnChange runs when
// the user picks an entry (also the current one), not when code sets the
// index.
class TWsCmbCodigo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Codigos MEMBER Codigos)
    Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex)
  public:
    explicit TWsCmbCodigo(QWidget* parent = nullptr, const QString& name = {});

    QStringList Codigos;
    TNotifyEvent OnChange;

    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }
    // The code of the selected entry; an index error when none is selected.
    QString selectedCode() const;
    // Picks an entry as the user would, running OnChange.
    void choose(int index);
};

}  // namespace zx
