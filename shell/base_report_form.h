#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <exception>

#include "platform/components/application_events.h"
#include "platform/components/calendar_button.h"
#include "platform/components/client_ancestor_form.h"
#include "platform/components/colors.h"
#include "platform/components/common_dialogs.h"
#include "platform/components/company_combo.h"
#include "platform/components/data_grid.h"
#include "platform/components/data_source.h"
#include "platform/components/navigator.h"
#include "platform/components/qbe_button.h"
#include "platform/components/standard_controls.h"
#include "platform/components/suite_buttons.h"
#include "platform/data/value.h"
#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "shell/session.h"

// The scroll box of the body: children sit at fixed positions inside it.
class TScrollBox : public QFrame {
    Q_OBJECT
  public:
    explicit TScrollBox(QWidget* parent = nullptr, const QString& name = {});
};

// The base report form of the suite's report programs: a borderless widget
// that fills its parent, with the company combo, notes button and logo on
// top, report parameters, selection grid and buttons in the body, the status
// bar, the main menu, the connection and the company record.
//
// Every component carries its name as objectName. Derived forms place their
// own controls in ScBFrm and override FormCreate and cmbEmpresaChange, which
// must call the base ones.
//
// Show() runs FormCreate (the start-up): a failure leaves Show() as an
// exception, so that it leaves the host's load call. Qt's own show events do
// not run it.
class TfrmFormaReporte : public zx::TFrmCliAncestro {
    Q_OBJECT
    Q_PROPERTY(bool TrazaActiva READ TrazaActiva)
  public:
    explicit TfrmFormaReporte(QWidget* parent = nullptr);
    ~TfrmFormaReporte() override;

    // Components, in the order of the form definition.
    zx::TDataSource* DtsFrm = nullptr;
    QMenuBar* MnPrincipal = nullptr;
    QMenu* Archivo1 = nullptr;
    QAction* PrepararPgina1 = nullptr;
    QAction* Imprimir1 = nullptr;
    QAction* PresentacinPreliminar1 = nullptr;
    zx::TColorDialog* ColorGrilla = nullptr;
    QMenu* PpMGrilla = nullptr;
    QAction* ColorFoco1 = nullptr;
    QAction* DesactivarColores1 = nullptr;
    QAction* ColoresDefault1 = nullptr;
    QAction* ColorFilaA1 = nullptr;
    QAction* ColorFilaB1 = nullptr;
    QMenu* Exportar1 = nullptr;
    QAction* Texto1 = nullptr;
    QAction* Dbase1 = nullptr;
    QAction* Paradox1 = nullptr;
    zx::TSaveDialog* Exportar = nullptr;
    QAction* Vacio01 = nullptr;
    QAction* InfoBde = nullptr;
    zx::SClientDataSet* QryGnUempr = nullptr;
    zx::SDCOMConnection* DCOMCnction = nullptr;
    zx::TApplicationEvents* ApplicationEvents = nullptr;
    zx::TPanel* PnlFrmPrncpal = nullptr;
    zx::TPanel* Panel2 = nullptr;
    TScrollBox* ScBFrm = nullptr;
    QLabel* Label1 = nullptr;
    zx::TPanel* PnlOkCancel = nullptr;
    zx::TWSDBQbe* DBQbe1 = nullptr;
    zx::TBitBtn* BitBtnImprimir = nullptr;
    zx::TBitBtn* BitBtnAyuda = nullptr;
    zx::TBitBtn* BitBtnPrelimin = nullptr;
    zx::TBitBtn* BitBtnCancelar = nullptr;
    QLineEdit* EdtTitulo = nullptr;
    zx::TVarsilDBgrid* DBGFrm = nullptr;
    zx::TPanel* PnlStatus = nullptr;
    zx::TPanel* PnlHint = nullptr;
    zx::TPanel* pnlEmpresa = nullptr;
    zx::TDBText* dbtEmpresa = nullptr;
    zx::TPanel* pnlUsuario = nullptr;
    zx::TPanel* pnlPrograma = nullptr;
    zx::TPanel* pnlMotor = nullptr;
    zx::TDataSource* DtsGnEmpre = nullptr;
    zx::SClientDataSet* CdsGnEmpre = nullptr;
    QWidget* GridPanel1 = nullptr;
    zx::TPanel* PnlMenu = nullptr;
    zx::TWNotas* NotasVarsil = nullptr;
    zx::TWsCmbCodigo* cmbEmpresa = nullptr;
    zx::TPanel* PnlVarsiL = nullptr;
    zx::TImage* ImgVarsil = nullptr;
    zx::Field* CdsGnEmpreCOD_EMPR = nullptr;
    zx::Field* CdsGnEmpreINI_EMPR = nullptr;
    zx::Field* CdsGnEmpreNOM_EMPR = nullptr;
    zx::Field* CdsGnEmpreBMP_REPO = nullptr;
    zx::Field* CdsGnEmpreNIT_EMPR = nullptr;
    zx::Field* CdsGnEmprePAI_EMPR = nullptr;

    // The fixed line of PnlHint.
    static QString fixedHintLine();

    // Shows the form and runs its start-up; exceptions leave this call.
    void Show();
    // Runs FormClose, then hides the form.
    void Close();

    // Handlers bound by name in the form definition.
    virtual void FormCreate(QObject* Sender);
    virtual void cmbEmpresaChange(QObject* Sender);
    void MostrarAyuda();
    void ObjectMouseEnter(QObject* Sender);
    void ObjectMouseLeave(QObject* Sender);
    void NotasVarsilClick(QObject* Sender);
    // Error is null when the failure carries no error object.
    void AppException(QObject* Sender, const std::exception* E);
    void ApplicationEventsModalBegin(QObject* Sender);
    void ApplicationEventsModalEnd(QObject* Sender);
    // Key is set to 0 when the form swallows it.
    void FormKeyPress(QObject* Sender, QChar& Key);
    enum class CloseAction { None, Hide, Free, Minimize };
    void FormClose(QObject* Sender, CloseAction& Action);
    void BitBtnCancelarClick(QObject* Sender);
    void ActivarQBE(QObject* Sender);
    void QBE1Click(QObject* Sender);
    void MostrarAdmonTareas(QObject* Sender);

    // Grid colours; nothing binds these in this program.
    void ColorFoco1Click(QObject* Sender);
    void ColorFilaA1Click(QObject* Sender);
    void ColorFilaB1Click(QObject* Sender);
    void ColoresDefault1Click(QObject* Sender);
    void DesactivarColores1Click(QObject* Sender);
    void CustomColor(QObject* Sender);

    // Grid export: kind 1 tab-separated text, 2 the XML data packet.
    void ExportarDatos(qint16 Tipo, const QString& Archivo);
    bool IncluirCampo(const zx::Field& Campo) const;
    void Texto1Click(QObject* Sender);

    // Help, about box, report preview hook and remote call.
    void BitBtnAyudaClick(QObject* Sender);
    void ImgVarsiLClick(QObject* Sender);
    // The reports that the given components own get QvRptPreview as their
    // preview handler.
    void QvAsignarRptPreview(const QList<QObject*>& Componentes);
    void QvRptPreview(QObject* Sender);
    int ExecRemoteFunction(const QString& FunctionName, const zx::Value& pDataIn,
                           zx::Value& pDataOut, QString& pStError);

    // Size limits set by the host.
    void CambiarAltura(int Alto);
    void CambiarTamano(int Alto, int Ancho);

    bool TrazaActiva() const { return gBoTraza; }

    // Public fields.
    quint32 gWrTamano = 0;
    char16_t* gStMachine = nullptr;
    QString gStMaquina;
    qint16 gSmCantHilos = 0;

    // Read-only views for the about box and for tests.
    QString serverVersion() const { return gStSvrVersion; }
    QString serverDate() const { return gStSvrDate; }

  protected:
    // Services of the start-up that derived forms and the later steps share.
    void ColorearPaneles(zx::TColor color);
    void MostrarHintControl(QObject* object);
    void RestaurarPnlHint();
    void ActualizarIconoNotas();
    void PersonalizarComponentes();
    void ConectarComponentes();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Steps of the start-up, in their order.
    QStringList ObtenerDireccionesIP();
    void PrepararSesion();
    void AsignarEventosAplicacion();
    void ObtenerNombreMaquina();
    bool ValidarAcceso(const QString& mensaje, bool bloqueado, bool tercero);
    void ValidarPermisos();
    void LlenarEmpresas(const QStringList& codigos, const QStringList& nombres);
    void SeleccionarEmpresa();
    void AplicarFormatoFecha(const QString& formato);
    void InicializarSeleccion();
    void PrepararGrilla();
    void AgregarOpcionesMenu();
    void MostrarInfoBD(const QString& motor, const QString& base, const QString& servidor);
    // Login elements 14 (thread count) and 15 (trace mode), when present.
    void readOptionalLoginElements(const QList<zx::Value>& result);
    void LeerMarcadores(QString& marcador1, QString& marcador2);

  private:
    void createComponents();
    void createMenus();
    void createStatusBar();
    void createTopBar();
    void bindHandlers();
    void fillParent();

    void GuardarColores();
    // The form whose handlers the application's hint and exception events run.
    static TfrmFormaReporte*& applicationEventsOwner();

    bool gBoTraza = false;
    QString gStSvrVersion;
    QString gStSvrDate;
    quintptr gHZxGnFunci = 0;
    quintptr gHZxError = 0;
    bool shiftDown_ = false;  // Shift held with the key being previewed
    QPointer<QWidget> focusBeforeModal_;
};
