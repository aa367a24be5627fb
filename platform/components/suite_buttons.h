#pragma once

#include <QPointer>
#include <QString>

#include "platform/components/standard_controls.h"
#include "platform/remote/dcom_connection.h"

namespace zx {

// The notes button: the notes of a form and a user, kept by the server.
class TWNotas : public TSpeedButton {
    Q_OBJECT
    Q_PROPERTY(QString TituloForma MEMBER TituloForma)
    Q_PROPERTY(QString Forma MEMBER Forma)
    Q_PROPERTY(QString Usuario MEMBER Usuario)
  public:
    explicit TWNotas(QWidget* parent = nullptr, const QString& name = {});

    QString TituloForma;
    QString Forma;
    QString Usuario;

    void SetServidor(SDCOMConnection* connection) { server_ = connection; }
    SDCOMConnection* servidor() const { return server_; }
    // Asks the server whether notes exist for Forma and Usuario; false
    // without a connection or when the server cannot answer.
    bool ExistenNotas() const;

  private:
    QPointer<SDCOMConnection> server_;
};

// Field picker button.
class TWPField : public TSpeedButton {
    Q_OBJECT
  public:
    using TSpeedButton::TSpeedButton;
    void SetServidor(SDCOMConnection* connection) { server_ = connection; }
    SDCOMConnection* servidor() const { return server_; }

  private:
    QPointer<SDCOMConnection> server_;
};

// Stored query button of a module and a user.
class TWPQuery : public TSpeedButton {
    Q_OBJECT
    Q_PROPERTY(QString Modulo MEMBER Modulo)
    Q_PROPERTY(QString Usuario MEMBER Usuario)
  public:
    using TSpeedButton::TSpeedButton;
    QString Modulo;
    QString Usuario;
    void SetServidor(SDCOMConnection* connection) { server_ = connection; }
    SDCOMConnection* servidor() const { return server_; }

  private:
    QPointer<SDCOMConnection> server_;
};

// Political division picker.
class TWsDivPol : public TSpeedButton {
    Q_OBJECT
  public:
    using TSpeedButton::TSpeedButton;
};

// Time picker.
class TWsHora : public TSpeedButton {
    Q_OBJECT
  public:
    using TSpeedButton::TSpeedButton;
};

// Organisation level picker.
class TWNivel : public TSpeedButton {
    Q_OBJECT
  public:
    using TSpeedButton::TSpeedButton;
};

}  // namespace zx
