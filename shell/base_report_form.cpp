#include "shell/base_report_form.h"

TScrollBox::TScrollBox(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
}
