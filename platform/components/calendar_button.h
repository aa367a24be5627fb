#pragma once

#include <QDate>
#include <functional>
#include <optional>

#include "platform/components/standard_controls.h"

namespace zx {

// The calendar button. A click opens the calendar; while OnClick runs,
// FechaSeleccionada holds the picked date in the short date format, or
// "Unknown" when the user closed the calendar without picking.
class TWsFecha : public TSpeedButton {
    Q_OBJECT
    Q_PROPERTY(QString FechaSeleccionada MEMBER FechaSeleccionada)
  public:
    explicit TWsFecha(QWidget* parent = nullptr, const QString& name = {});

    QString FechaSeleccionada = QStringLiteral("Unknown");

    // The calendar itself; replaceable so that batch runs and tests pick
    // without a window. Empty when the user picks nothing.
    std::function<std::optional<QDate>(TWsFecha& button)> pickDate;

    void Click() override;

    static std::optional<QDate> showCalendar(TWsFecha& button);
};

}  // namespace zx
