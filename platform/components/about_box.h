#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;

namespace zx {

// The suite's about box: the module's title and code, the host's date and
// version, the server's date and version. It is a window of its own, not a
// child of its owner: the owner disables itself while a modal window shows,
// and a child would be disabled with it.
class TFrmGnAcerc : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmGnAcerc(QWidget* owner = nullptr);

    // The six texts, in this order.
    void PGn_Acercade(const QString& titulo, const QString& programa, const QString& fechaCliente,
                      const QString& versionCliente, const QString& fechaServidor,
                      const QString& versionServidor);
    // Shows the box modally under the application's modal events.
    int ShowModal();
    QWidget* Owner() const { return owner_; }

    QLabel* LblTitulo = nullptr;
    QLabel* LblPrograma = nullptr;
    QLabel* LblFechaCliente = nullptr;
    QLabel* LblVersionCliente = nullptr;
    QLabel* LblFechaServidor = nullptr;
    QLabel* LblVersionServidor = nullptr;
    QPushButton* BtnAceptar = nullptr;

  private:
    QPointer<QWidget> owner_;
};

// The box being shown; empty when none is.
extern QPointer<TFrmGnAcerc> FrmGnAcerc;

}  // namespace zx
