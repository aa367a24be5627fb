/*
 * Keeps company codes beside the combo's entries and reports user picks through OnChange.
 */
#include "platform/components/company_combo.h"

#include "platform/runtime/exceptions.h"

namespace zx {

TWsCmbCodigo::TWsCmbCodigo(QWidget* parent, const QString& name) : QComboBox(parent) {
    setObjectName(name);
    connect(this, &QComboBox::activated, this, [this](int) { fireEvent(OnChange, this); });
}

QString TWsCmbCodigo::selectedCode() const {
    const int index = currentIndex();
    // Also catches an entry beyond the end of Codigos.
    if (index < 0 || index >= Codigos.size()) {
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
    }
    return Codigos.at(index);
}

void TWsCmbCodigo::choose(int index) {
    setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so OnChange depends on this explicit signal.
    emit activated(index);
}

}  // namespace zx
