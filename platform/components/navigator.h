#pragma once

#include <QStringList>
#include <QWidget>

#include "platform/components/standard_controls.h"

namespace zx {

class TDataSource;

// One button of the navigator; the base form finds them by class name.
class TNavButton : public TSpeedButton {
    Q_OBJECT
  public:
    using TSpeedButton::TSpeedButton;
};

// The data navigator: first, prior, next, last, insert, delete, edit, post,
// cancel, refresh, apply and cancel updates.
class TWNavegador : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Hints READ hints WRITE setHints)
  public:
    explicit TWNavegador(QWidget* parent = nullptr, const QString& name = {});

    static const QStringList& BtnHintOpcion();

    QStringList hints() const { return hints_; }
    void setHints(const QStringList& hints);
    void setDataSource(TDataSource* source) { source_ = source; }
    QList<TNavButton*> buttons() const { return buttons_; }

  private:
    void press(int button);

    QStringList hints_;
    QList<TNavButton*> buttons_;
    TDataSource* source_ = nullptr;
};

}  // namespace zx
