/*
 * Builds the about box and shows it modally. The constructor lays out a bold title, five captioned
 * values and the accept button, with the title and values still empty; PGn_Acercade fills them, so
 * it is called before ShowModal. The box keeps only a weak link to its owner, which ShowModal uses
 * to place it above the owner's window.
 */
#include "platform/components/about_box.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/runtime/application.h"

namespace zx {

// A QPointer becomes null by itself when the box is destroyed, so it does not dangle.
QPointer<TFrmGnAcerc> FrmGnAcerc;

namespace {

QLabel* addLine(QFormLayout* form, const QString& caption, const QString& name) {
    auto* value = new QLabel(form->parentWidget());
    value->setObjectName(name);
    // Plain text shows a value containing markup characters as it stands, and the selectable text
    // lets the user copy a version or date.
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, value);
    return value;
}

}  // namespace

// With no Qt parent, the box is not deleted along with its owner, so whoever creates it must
// delete it. If the owner goes first, owner_ turns null.
TFrmGnAcerc::TFrmGnAcerc(QWidget* owner) : QDialog(nullptr), owner_(owner) {
    setObjectName(QStringLiteral("FrmGnAcerc"));
    setWindowTitle(QStringLiteral("Acerca de"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    LblTitulo = new QLabel(this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setTextFormat(Qt::PlainText);
    QFont big = LblTitulo->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    LblTitulo->setFont(big);
    LblTitulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(LblTitulo);

    auto* lines = new QWidget(this);
    auto* form = new QFormLayout(lines);
    LblPrograma = addLine(form, QStringLiteral("Programa:"), QStringLiteral("LblPrograma"));
    LblFechaCliente =
        addLine(form, QStringLiteral("Fecha cliente:"), QStringLiteral("LblFechaCliente"));
    LblVersionCliente =
        addLine(form, QStringLiteral("Versión cliente:"), QStringLiteral("LblVersionCliente"));
    LblFechaServidor =
        addLine(form, QStringLiteral("Fecha servidor:"), QStringLiteral("LblFechaServidor"));
    LblVersionServidor =
        addLine(form, QStringLiteral("Versión servidor:"), QStringLiteral("LblVersionServidor"));
    layout->addWidget(lines);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(BtnAceptar, 0, Qt::AlignHCenter);
}

void TFrmGnAcerc::PGn_Acercade(const QString& titulo, const QString& programa,
                               const QString& fechaCliente, const QString& versionCliente,
                               const QString& fechaServidor, const QString& versionServidor) {
    LblTitulo->setText(titulo);
    LblPrograma->setText(programa);
    LblFechaCliente->setText(fechaCliente);
    LblVersionCliente->setText(versionCliente);
    LblFechaServidor->setText(fechaServidor);
    LblVersionServidor->setText(versionServidor);
}

int TFrmGnAcerc::ShowModal() {
    // Lives until exec() returns, so the modal state covers the whole time the box is shown.
    const ModalScope modal;
    if (owner_ && owner_->window()->windowHandle()) {
        // Stays above the owner's window, as a box of the owner would.
        winId();
        windowHandle()->setTransientParent(owner_->window()->windowHandle());
    }
    return exec();
}

}  // namespace zx
