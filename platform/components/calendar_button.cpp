/*
 * Implements a button whose click asks pickDate for a date, stores it as text and only then runs
 * the ordinary click.
 */
#include "platform/components/calendar_button.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QVBoxLayout>

#include "platform/runtime/application.h"
#include "platform/runtime/date_time.h"

namespace zx {

TWsFecha::TWsFecha(QWidget* parent, const QString& name)
    : TSpeedButton(parent, name), pickDate(&TWsFecha::showCalendar) {}

void TWsFecha::Click() {
    // An empty pickDate counts as no pick; like an invalid date, it gives "Unknown".
    const std::optional<QDate> picked = pickDate ? pickDate(*this) : std::nullopt;
    FechaSeleccionada = (picked && picked->isValid()) ? dateToText(DateTime::fromQDate(*picked))
                                                      : QStringLiteral("Unknown");
    // Comes last so that the click handler already sees the new FechaSeleccionada.
    TSpeedButton::Click();
}

std::optional<QDate> TWsFecha::showCalendar(TWsFecha& button) {
    QDialog dialog(button.window());
    dialog.setWindowTitle(button.toolTip());
    auto* calendar = new QCalendarWidget(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    // Activating a date, by double click or Enter, accepts the dialog; merely selecting one does
    // not.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    ModalScope modal;
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return calendar->selectedDate();
}

}  // namespace zx
