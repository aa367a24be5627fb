#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QString>
#include <QWidget>

#include "platform/components/standard_controls.h"

// A small modeless window that reports the progress of a long operation run
// on the main thread. Its Cancel button only raises gBoCancel: the caller
// decides whether to stop.
class TFrmProgress : public QWidget {
    Q_OBJECT
  public:
    // The window is freed with its owner unless its user frees it first.
    explicit TFrmProgress(QObject* owner = nullptr);
    ~TFrmProgress() override;

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblSubMensaje = nullptr;
    QLabel* lblMensaje = nullptr;
    zx::TBitBtn* BtnCancel = nullptr;
    QLabel* LblRelacion = nullptr;
    zx::TImage* ImgLogo = nullptr;

    bool gBoCancel = false;
    bool gBoActiveAvi = false;

    qint32 ProgressBarPosition() const { return FProgressBarPosition; }
    void SetProgressBarPosition(qint32 value);
    qint32 ProgressBarMax() const { return FProgressBarMax; }
    void SetProgressBarMax(qint32 value);
    QString TituloProgreso() const { return FTituloProgreso; }
    void SetTituloProgreso(const QString& value);
    QString MensajeProgreso() const { return FMensajeProgreso; }
    void SetMensajeProgreso(const QString& value);

    void Inicializar(const QString& pStTitulo, qint32 pInMaximo);
    void Inicializar(qint32 pInMaximo);
    void Inicializar(const QString& pStProcNomb, const QString& pStTitulo, qint32 pInMaximo);
    void Titulo(const QString& pStTitulo);
    void Estado(const QString& pStMensage);
    void Estado(const QString& pStMensage, qint16 pSmConteo);
    void Estado(const QString& pStMensage, qint16 pSmConteo, qint16 pSmTotal);
    void Siguiente(const QString& pStMensage);
    void Finalizar();
    void CopiarArchivoAVI();

    // Handlers bound by name in the window definition.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void BtnCancelClick(QObject* Sender);

    void setVisible(bool visible) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void centreOnScreen();
    // Sets the bar as a VCL bar does: the position is kept within 0..maximum.
    void placeBar(qint32 position);
    void RefrescarRelacion();

    qint32 FProgressBarPosition = 0;
    qint32 FProgressBarMax = 0;
    QString FTituloProgreso;
    QString FMensajeProgreso;
};

// The one window of the module, created and freed by its user.
extern TFrmProgress* FrmProgress;
