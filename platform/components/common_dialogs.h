#pragma once

#include <QObject>
#include <QString>

#include "platform/components/colors.h"

namespace zx {

// The colour dialog component; Execute asks through the dialogs service.
class TColorDialog : public QObject {
    Q_OBJECT
  public:
    explicit TColorDialog(QObject* parent = nullptr, const QString& name = {});
    TColor Color = clBlack;
    // True when the user picked a colour, which is then in Color.
    bool Execute();
};

// The save dialog component; Execute asks through the dialogs service.
class TSaveDialog : public QObject {
    Q_OBJECT
  public:
    explicit TSaveDialog(QObject* parent = nullptr, const QString& name = {});
    QString DefaultExt;
    QString Filter;  // suite notation: "Texto|*.txt"
    QString Title;
    QString FileName;
    // True when the user chose a file, which is then in FileName.
    bool Execute();
};

}  // namespace zx
