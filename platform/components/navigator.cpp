/*
 * Builds a row of twelve buttons that move through, or reopen, the dataset of a data source. A
 * button's position is its only identity: the same index selects its glyph, its hint and its
 * action in press. The dataset is looked up on each press, so a data source that changes datasets
 * needs no rewiring here.
 */
#include "platform/components/navigator.h"

#include <QHBoxLayout>

#include "platform/components/data_source.h"

namespace zx {

namespace {
// The order must match BtnHintOpcion and the cases in press; index 9, for instance, is refresh in
// all three.
const char* const kGlyphs[] = {"|◀", "◀", "▶", "▶|", "+", "−", "✎", "✔", "✖", "↻", "⇪", "⎌"};
}

// Offers the standard hints only; tooltips are set by setHints.
const QStringList& TWNavegador::BtnHintOpcion() {
    static const QStringList hints{
        QStringLiteral("Primer registro"),    QStringLiteral("Registro anterior"),
        QStringLiteral("Registro siguiente"), QStringLiteral("Último registro"),
        QStringLiteral("Insertar registro"),  QStringLiteral("Borrar registro"),
        QStringLiteral("Modificar registro"), QStringLiteral("Grabar cambios"),
        QStringLiteral("Cancelar cambios"),   QStringLiteral("Refrescar datos"),
        QStringLiteral("Aplicar cambios"),    QStringLiteral("Deshacer cambios"),
    };
    return hints;
}

TWNavegador::TWNavegador(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 12; ++i) {
        auto* button = new TNavButton(this, QStringLiteral("NavButton%1").arg(i));
        button->setText(QString::fromUtf8(kGlyphs[i]));
        // The index is captured by value, so each button keeps its own number after the loop ends.
        button->OnClick = [this, i](QObject*) { press(i); };
        layout->addWidget(button);
        buttons_ << button;
    }
}

void TWNavegador::setHints(const QStringList& hints) {
    hints_ = hints;
    for (int i = 0; i < buttons_.size(); ++i) {
        // Buttons beyond the end of a shorter list lose their tooltip.
        buttons_[i]->setToolTip(i < hints_.size() ? hints_.at(i) : QString());
    }
}

void TWNavegador::press(int button) {
    Dataset* dataset = source_ ? source_->dataSet() : nullptr;
    // A closed dataset ignores every button, so refresh cannot be used to open it.
    if (!dataset || !dataset->active()) {
        return;
    }
    switch (button) {
        case 0:
            dataset->first();
            break;
        case 1:
            dataset->prior();
            break;
        case 2:
            dataset->next();
            break;
        case 3:
            dataset->last();
            break;
        case 9:
            dataset->close();
            dataset->open();
            break;
        default:
            break;  // the module's datasets are read-only
    }
}

}  // namespace zx
