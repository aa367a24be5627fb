#pragma once

#include <QStringList>

#include "shell/base_report_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The pay-slip selection form: company, period, source, options and the
// institutional message above the base form's selection grid.
class TFrmNmPlinz : public TfrmFormaReporte {
    Q_OBJECT
  public:
    explicit TFrmNmPlinz(QWidget* parent = nullptr);
    ~TFrmNmPlinz() override;

    QLabel* LblNroReg = nullptr;
    zx::TPanel* pnl1 = nullptr;
    zx::TWsFecha* WsFFinal = nullptr;
    QLineEdit* EdtFechaFinal = nullptr;
    QLabel* Lbl1 = nullptr;
    zx::TWsFecha* WsFInicial = nullptr;
    QLineEdit* EdtFechaInicial = nullptr;
    QLabel* Lbl2 = nullptr;
    QCheckBox* ChkAgruparConceptosstandar = nullptr;
    QComboBox* cbb1 = nullptr;
    QLabel* Lbl3 = nullptr;
    QCheckBox* ChkSaldos = nullptr;
    QPlainTextEdit* MmoMensajeInstitucional = nullptr;
    QLabel* Lbl4 = nullptr;
    QCheckBox* ChkPagina = nullptr;

    // Handlers; FormCreate and cmbEmpresaChange call the base ones first.
    void FormCreate(QObject* Sender) override;
    void cmbEmpresaChange(QObject* Sender) override;
    void EdtFechaInicialExit(QObject* Sender);
    void EdtFechaFinalExit(QObject* Sender);
    void WsFInicialClick(QObject* Sender);
    void WsFFinalClick(QObject* Sender);
    void cbb1Click(QObject* Sender);
    void DBQbe1Click(QObject* Sender);
    void DBQbe1SetupParametros();
    void DtsFrmDataChange(QObject* Sender, zx::Field* Field);
    void BitBtnReporte(QObject* Sender);
    void PrepararPgina1Click(QObject* Sender);
    void ChkPaginaClick(QObject* Sender);

  private:
    // Copies the FROM part of one statement's lines into another's.
    void CopiarDesdeFrom(const QStringList& pSlOrigen, QStringList& pSlDestino);
    // Shows the slips just prepared in the chosen layout's preview; the report
    // request calls it when the report rows are not empty.
    void MostrarReporte();

    void createControls();
    void configureBaseComponents();
    void bindHandlers();
    void setDefaultPeriod();
};

extern TFrmNmPlinz* FrmNmPlinz;
