/*
 * Builds the payslip selection form and connects it to the data module. The constructor creates
 * the controls, adjusts those inherited from the base form and binds the handlers; FormCreate then
 * attaches the grid and the selection dialog to QryNmPreno and sets the starting origin and
 * period. Changing the company opens the code lists that the row lookups search. Buttons and menu
 * items for preview and print lead to the same report request, which reads the grouping and page
 * boxes when it runs. The data module must exist by the time FormCreate runs.
 */
#include "payslip/selection_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "amount_words/monto_escrito.h"
#include "payslip/data_module.h"
#include "platform/components/qbe_dialog.h"
#include "platform/runtime/application.h"
#include "shell/open_query.h"
#include "shell/session.h"

// The constructor does not set this pointer, so the code that creates the form has to. The report
// callbacks read the institutional message through it and test it for null first.
TFrmNmPlinz* FrmNmPlinz = nullptr;

namespace {

// Counted in QString units, so a character outside the basic plane takes two of the 270.
constexpr int kMensajeMaximo = 270;

// Names and positions a new widget and returns it, so creation and assignment fit in one
// expression. A negative width means the widget takes its natural size, and height is then
// ignored.
template <typename Widget>
Widget* place(Widget* widget, const QString& name, int left, int top, int width = -1,
              int height = -1) {
    widget->setObjectName(name);
    if (width < 0) {
        widget->adjustSize();
        widget->move(left, top);
    } else {
        widget->setGeometry(left, top, width, height);
    }
    return widget;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top) {
    return place(new QLabel(text, parent), name, left, top);
}

}  // namespace

// The order matters: bindHandlers connects to controls that createControls makes, and the
// connection's server values are set before it is handed to the data module. The data module may
// still be absent here, in which case it gets no connection from this constructor.
TFrmNmPlinz::TFrmNmPlinz(QWidget* parent) : TfrmFormaReporte(parent) {
    setObjectName(QStringLiteral("FrmNmPlinz"));
    createControls();
    configureBaseComponents();
    bindHandlers();
    if (DtmNmPlinz) {
        DtmNmPlinz->setConnection(DCOMCnction);
    }
}

TFrmNmPlinz::~TFrmNmPlinz() {
    // The pointer is cleared only if it still refers to this form, so destroying one form does not
    // disconnect another that has taken its place.
    if (FrmNmPlinz == this) {
        FrmNmPlinz = nullptr;
    }
}

void TFrmNmPlinz::createControls() {
    // The label shows its own name until DtsFrmDataChange writes the record count.
    LblNroReg = label(ScBFrm, QStringLiteral("LblNroReg"), QStringLiteral("LblNroReg"), 33, 152);
    // The panel comes before the controls placed on it, since it is their parent and their
    // positions are relative to it.
    pnl1 = place(new zx::TPanel(ScBFrm), QStringLiteral("pnl1"), 32, 16, 601, 129);
    pnl1->setBevel(zx::Bevel::Lowered);
    pnl1->setBevelInner(zx::Bevel::Raised);

    WsFFinal = place(new zx::TWsFecha(pnl1), QStringLiteral("WsFFinal"), 393, 21, 22, 22);
    WsFFinal->setToolTip(QStringLiteral("Fecha Final Reporte"));
    WsFFinal->setFlat(true);
    WsFFinal->setNumGlyphs(2);
    EdtFechaFinal = place(new QLineEdit(pnl1), QStringLiteral("EdtFechaFinal"), 307, 21, 80, 22);
    Lbl1 = label(pnl1, QStringLiteral("Lbl1"), QStringLiteral("Fecha Final"), 313, 8);

    WsFInicial = place(new zx::TWsFecha(pnl1), QStringLiteral("WsFInicial"), 277, 21, 22, 22);
    WsFInicial->setToolTip(QStringLiteral("Fecha Inicial Reporte"));
    WsFInicial->setFlat(true);
    WsFInicial->setNumGlyphs(2);
    EdtFechaInicial =
        place(new QLineEdit(pnl1), QStringLiteral("EdtFechaInicial"), 196, 22, 80, 22);
    Lbl2 = label(pnl1, QStringLiteral("Lbl2"), QStringLiteral("Fecha Inicial"), 197, 8);

    ChkAgruparConceptosstandar =
        place(new zx::TCheckBox(QStringLiteral("Agrupa Conceptos"), pnl1),
              QStringLiteral("ChkAgruparConceptosstandar"), 448, 7, 113, 17);
    cbb1 = place(new QComboBox(pnl1), QStringLiteral("cbb1"), 29, 23, 140, 22);
    cbb1->setEditable(false);
    // The item order counts: FormCreate selects index 0, PRENOMINA, and sets the origin to 'P' to
    // match.
    cbb1->addItems({QStringLiteral("PRENOMINA"), QStringLiteral("ACUMULADOS")});
    Lbl3 = label(pnl1, QStringLiteral("Lbl3"), QStringLiteral("Origen"), 32, 8);
    ChkSaldos = place(new zx::TCheckBox(QStringLiteral("Imprimir Saldos"), pnl1),
                      QStringLiteral("ChkSaldos"), 448, 41, 92, 16);
    ChkSaldos->setChecked(true);
    MmoMensajeInstitucional =
        place(new QPlainTextEdit(pnl1), QStringLiteral("MmoMensajeInstitucional"), 8, 72, 577, 49);
    Lbl4 = label(pnl1, QStringLiteral("Lbl4"),
                 QStringLiteral("Mensaje Institucional Desprendible De Nómina"), 8, 56);
    ChkPagina = place(new zx::TCheckBox(QStringLiteral("Página"), pnl1),
                      QStringLiteral("ChkPagina"), 448, 24, 97, 17);

    // Tab order: the grid, the buttons, then the parameter panel.
    QWidget::setTabOrder(DBGFrm, BitBtnPrelimin);
    // Each call links one pair, and the second widget of a pair is the first of the next.
    // Inserting a control means changing the pair it splits and adding another.
    QWidget::setTabOrder(BitBtnPrelimin, BitBtnImprimir);
    QWidget::setTabOrder(BitBtnImprimir, BitBtnCancelar);
    QWidget::setTabOrder(BitBtnCancelar, BitBtnAyuda);
    QWidget::setTabOrder(BitBtnAyuda, EdtFechaFinal);
    QWidget::setTabOrder(EdtFechaFinal, EdtFechaInicial);
    QWidget::setTabOrder(EdtFechaInicial, ChkAgruparConceptosstandar);
    QWidget::setTabOrder(ChkAgruparConceptosstandar, cbb1);
    QWidget::setTabOrder(cbb1, ChkSaldos);
    QWidget::setTabOrder(ChkSaldos, MmoMensajeInstitucional);
    QWidget::setTabOrder(MmoMensajeInstitucional, ChkPagina);
}

void TFrmNmPlinz::configureBaseComponents() {
    setWindowTitle(
        QStringLiteral("DADUVAD O VIZOD. OZ ARO. RUZODIR - Nómina - Desprendible de Nómina"));
    resize(width(), 468);
    ScBFrm->setFixedHeight(369);

    NotasVarsil->TituloForma = QStringLiteral("Desprendible de Nómina");
    NotasVarsil->Forma = QStringLiteral("FrmNmPlinz");

    DBGFrm->setGeometry(32, 169, 604, 151);
    // These must be field names of QryNmPreno. The Dtf columns are calculated, so showing a row
    // needs its lookups.
    DBGFrm->setColumns(
        {QStringLiteral("cod_empl"), QStringLiteral("DtfApeEmpl"), QStringLiteral("DtfNomEmpl"),
         QStringLiteral("nro_cont"), QStringLiteral("tip_sala"), QStringLiteral("cod_tnom"),
         QStringLiteral("cod_cenp"), QStringLiteral("cod_conc"), QStringLiteral("sec_conc"),
         QStringLiteral("cod_acum"), QStringLiteral("tip_nomi"), QStringLiteral("per_acum"),
         QStringLiteral("fec_acum"), QStringLiteral("mes_acum"), QStringLiteral("cod_ccos")});

    PnlOkCancel->setGeometry(83, 322, 501, PnlOkCancel->height());
    BitBtnPrelimin->move(31, BitBtnPrelimin->y());

    DBQbe1->setProperty("Tag", 1);
    DBQbe1->ExcluirCampos = {QStringLiteral("cod_conc"), QStringLiteral("fec_acum")};
    DBQbe1->runSelectionDialog = &zx::showQbeDialog;

    // The subtitle is not used here; its edit and label lie behind the grid.
    EdtTitulo->hide();
    Label1->move(DBGFrm->x() + 8, DBGFrm->y() + 8);
    Label1->lower();

    DCOMCnction->ServerGUID = gStServerGUID;
    DCOMCnction->ServerName = gStServerName;
}

void TFrmNmPlinz::bindHandlers() {
    DBQbe1->OnClick = [this](QObject* sender) { DBQbe1Click(sender); };
    DBQbe1->OnSetupParametros = [this] { DBQbe1SetupParametros(); };
    DtsFrm->OnDataChange = [this](QObject* sender, zx::Field* field) {
        DtsFrmDataChange(sender, field);
    };
    // Preview and print differ only in the sender they pass, which BitBtnReporte ignores.
    BitBtnImprimir->OnClick = [this](QObject* sender) { BitBtnReporte(sender); };
    BitBtnPrelimin->OnClick = [this](QObject* sender) { BitBtnReporte(sender); };
    for (QAction* item : {PresentacinPreliminar1, Imprimir1}) {
        // The item is captured by value because the handler outlives the loop variable. The call
        // goes through guard, as Qt does not support exceptions leaving a slot.
        connect(item, &QAction::triggered, this,
                [this, item] { zx::application().guard([this, item] { BitBtnReporte(item); }); });
    }
    connect(PrepararPgina1, &QAction::triggered, this,
            [this] { zx::application().guard([this] { PrepararPgina1Click(PrepararPgina1); }); });

    WsFInicial->OnClick = [this](QObject* sender) { WsFInicialClick(sender); };
    WsFFinal->OnClick = [this](QObject* sender) { WsFFinalClick(sender); };
    setOnExit(EdtFechaInicial, [this](QObject* sender) { EdtFechaInicialExit(sender); });
    setOnExit(EdtFechaFinal, [this](QObject* sender) { EdtFechaFinalExit(sender); });
    // The activated signal comes only from a user's choice, not from setCurrentIndex, which is why
    // FormCreate sets the origin itself.
    connect(cbb1, &QComboBox::activated, this,
            [this] { zx::application().guard([this] { cbb1Click(cbb1); }); });
    connect(ChkPagina, &QCheckBox::clicked, this,
            [this] { zx::application().guard([this] { ChkPaginaClick(ChkPagina); }); });
    connect(MmoMensajeInstitucional, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = MmoMensajeInstitucional->toPlainText();
        // setPlainText raises textChanged again, but the nested call finds 270 characters and
        // stops. A pasted text of 275 keeps its first 270. Replacing the text sends the cursor to
        // the start, so it is moved back to the end.
        if (text.size() > kMensajeMaximo) {
            MmoMensajeInstitucional->setPlainText(text.left(kMensajeMaximo));
            MmoMensajeInstitucional->moveCursor(QTextCursor::End);
        }
    });
}

void TFrmNmPlinz::FormCreate(QObject* Sender) {
    // The dataset links and the program name are set before the base FormCreate, so they are in
    // place while it runs; the table and origin are set after it.
    DtsFrm->setDataSet(DtmNmPlinz->QryNmPreno);
    DBQbe1->SetDataset(DtmNmPlinz->QryNmPreno);
    gStNomProg = QStringLiteral("WNmPlinz");
    TfrmFormaReporte::FormCreate(Sender);
    gStTablaOrigen = QStringLiteral("NM_PRENO");
    cbb1->setCurrentIndex(0);
    gChOrigen = QLatin1Char('P');
    setDefaultPeriod();
}

// Opens the company's code lists; a list already open for the company only
// goes back to its first row.
void TFrmNmPlinz::cmbEmpresaChange(QObject* Sender) {
    TfrmFormaReporte::cmbEmpresaChange(Sender);
    // The tag is read after the base handler has run. This one-value list serves all the datasets
    // below, so each must take the company as its parameter. Among them are the four lists
    // locateName searches: QryNmConce, QryNmCentp, QryGnCcost and QryNmTNomi.
    const QList<zx::Value> empresa{zx::Value(qint32(zx::application().tag()))};
    for (zx::SClientDataSet* dataset :
         {DtmNmPlinz->QryGnEmpre, DtmNmPlinz->QryBiCargo, DtmNmPlinz->QryNmConce,
          DtmNmPlinz->QryNmParco, DtmNmPlinz->QryNmEntid, DtmNmPlinz->QryNmEntid2,
          DtmNmPlinz->QryNmSucur, DtmNmPlinz->QryGnCcost, DtmNmPlinz->QryNmCentp,
          DtmNmPlinz->QryNmTNomi, DtmNmPlinz->QryGnArbol, DtmNmPlinz->QryGnNivel}) {
        AbrirQuery(dataset, empresa);
    }
    // If the company row gives no code, gSmEmpresa keeps its previous value.
    if (!DtmNmPlinz->QryGnEmpreCOD_EMPR->isNull()) {
        gSmEmpresa = qint16(DtmNmPlinz->QryGnEmpreCOD_EMPR->asInteger());
    }
}

void TFrmNmPlinz::DtsFrmDataChange(QObject*, zx::Field*) {
    LblNroReg->setText(QStringLiteral("Número de Registros : ") +
                       QString::number(DtmNmPlinz->QryNmPreno->recordCount()));
    // The label is resized because its text grows with the count and would otherwise be cut off.
    LblNroReg->adjustSize();
}

void TFrmNmPlinz::PrepararPgina1Click(QObject*) {}

// The report request reads the box itself.
void TFrmNmPlinz::ChkPaginaClick(QObject*) {}
