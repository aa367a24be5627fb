/*
 * Builds a borderless report form with menus, a company bar, a title field, a grid, print buttons
 * and a status bar, and gives it its keyboard and sizing behaviour. The constructor creates the
 * components, attaches their handlers and then installs the form as an event filter on the
 * application. That filter follows the size of the parent when the form is embedded, and passes
 * keys to FormKeyPress before the focused control sees them. FormKeyPress moves the focus on Tab
 * and tells the filter, by clearing the character, that the key is used up.
 */
#include "shell/base_report_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/runtime/application.h"
#include "shell/bitmap_resources.h"

// A plain named QFrame: no scrolling is set up here, and its children are placed at fixed
// coordinates.
TScrollBox::TScrollBox(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
}

namespace {

QFont suiteFont(bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, not points, keeps the text in step with the fixed pixel geometries used
    // throughout the form.
    font.setPixelSize(11);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

zx::TPanel* statusPanel(QWidget* parent, const QString& name, int left, int width) {
    auto* panel = new zx::TPanel(parent, name);
    // Top 3 and height 17 end at 20, inside the 22 pixel status bar.
    panel->setGeometry(left, 3, width, 17);
    panel->setBevel(zx::Bevel::Lowered);
    return panel;
}

QAction* menuAction(QMenu* menu, const QString& name, const QString& caption) {
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

QString TfrmFormaReporte::fixedHintLine() {
    return QStringLiteral("VarsiL - Sistema de Recursos Humanos");
}

TfrmFormaReporte::TfrmFormaReporte(QWidget* parent) : zx::TFrmCliAncestro(parent) {
    setObjectName(QStringLiteral("frmFormaReporte"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("DIDOZOZ EDOZIVIVOR - Modulo - programa"));
    setWindowIcon(QIcon(LoadBitmapResource(QStringLiteral("ICONO"))));
    setFont(suiteFont());
    // A child widget does not paint its own background by default, so without this the window
    // colour set below would not show once the form is embedded.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, zx::toQColor(zx::clBtnFace));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    resize(789, 450);
    // Must come before bindHandlers, which dereferences the controls created here.
    createComponents();
    bindHandlers();
    // Installed on the application, the filter sees the events of every widget, so eventFilter has
    // to sort out those that belong to this form. It comes last, when all the members it may lead
    // to exist.
    qApp->installEventFilter(this);
}

TfrmFormaReporte::~TfrmFormaReporte() {
    // qApp is null when the form outlives the application object.
    if (qApp) {
        qApp->removeEventFilter(this);
    }
    // The application's events must not reach a form that is gone; a later
    // form that took them over keeps them.
    if (applicationEventsOwner() == this) {
        zx::application().setOnException({});
        zx::application().setOnHint({});
        applicationEventsOwner() = nullptr;
    }
}

// One slot shared by all forms of this class, null when none holds the application's events. It is
// returned by reference so that callers can assign to it, as the destructor does.
TfrmFormaReporte*& TfrmFormaReporte::applicationEventsOwner() {
    static TfrmFormaReporte* owner = nullptr;
    return owner;
}

// The order matters: the data source exists before the grid is bound to it, the connection before
// the datasets, and the menus before the layout takes the menu bar. createTopBar and
// createStatusBar create cmbEmpresa and dbtEmpresa, which the last part of this method uses.
void TfrmFormaReporte::createComponents() {
    DtsFrm = new zx::TDataSource(this, QStringLiteral("DtsFrm"));
    createMenus();
    ColorGrilla = new zx::TColorDialog(this, QStringLiteral("ColorGrilla"));
    Exportar = new zx::TSaveDialog(this, QStringLiteral("Exportar"));
    Exportar->DefaultExt = QStringLiteral("txt");
    Exportar->Title = QStringLiteral("VarsiL - Exportar ");

    DCOMCnction = new zx::SDCOMConnection(this);
    DCOMCnction->setObjectName(QStringLiteral("DCOMCnction"));
    QryGnUempr = new zx::SClientDataSet(this);
    QryGnUempr->setObjectName(QStringLiteral("QryGnUempr"));
    QryGnUempr->setProviderName(QStringLiteral("DtsPGnUempr"));
    QryGnUempr->setRemoteServer(DCOMCnction);
    // Declares only the name, type and direction of the parameter; this method neither gives it a
    // value nor opens the dataset.
    QryGnUempr->params().append(
        zx::Param(QStringLiteral("P_COD_USUA"), zx::FieldType::String, zx::ParamKind::Input));
    ApplicationEvents = new zx::TApplicationEvents(this, QStringLiteral("ApplicationEvents"));

    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    formLayout->setMenuBar(MnPrincipal);
    createTopBar();
    formLayout->addWidget(GridPanel1);

    PnlFrmPrncpal = new zx::TPanel(this, QStringLiteral("PnlFrmPrncpal"));
    // The stretch of 1 gives this panel all the height left under the menu bar and the fixed 63
    // pixel top bar.
    formLayout->addWidget(PnlFrmPrncpal, 1);
    auto* mainLayout = new QVBoxLayout(PnlFrmPrncpal);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    Panel2 = new zx::TPanel(PnlFrmPrncpal, QStringLiteral("Panel2"));
    Panel2->setBevel(zx::Bevel::Lowered);
    mainLayout->addWidget(Panel2);
    auto* bodyLayout = new QVBoxLayout(Panel2);
    bodyLayout->setContentsMargins(4, 4, 4, 4);
    bodyLayout->setSpacing(0);

    ScBFrm = new TScrollBox(Panel2, QStringLiteral("ScBFrm"));
    // The children have absolute positions, so the height is fixed to hold them: the lowest,
    // PnlOkCancel, ends at 294 + 43 = 337.
    ScBFrm->setFixedHeight(351);
    bodyLayout->addWidget(ScBFrm);
    Label1 = new QLabel(QStringLiteral("Subtítulo Reporte"), ScBFrm);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(26, 10);
    EdtTitulo = new QLineEdit(ScBFrm);
    EdtTitulo->setObjectName(QStringLiteral("EdtTitulo"));
    EdtTitulo->setGeometry(26, 25, 617, 22);
    DBGFrm = new zx::TVarsilDBgrid(ScBFrm, QStringLiteral("DBGFrm"));
    DBGFrm->setGeometry(26, 64, 617, 217);
    DBGFrm->setDataSource(DtsFrm);
    DBGFrm->setColorFilaA(zx::clWhite);
    DBGFrm->setColorFilaB(zx::clWhite);
    DBGFrm->setColorFoco(zx::clBlue);

    PnlOkCancel = new zx::TPanel(ScBFrm, QStringLiteral("PnlOkCancel"));
    PnlOkCancel->setGeometry(170, 294, 327, 43);
    PnlOkCancel->setBevel(zx::Bevel::Lowered);
    DBQbe1 = new zx::TWSDBQbe(PnlOkCancel, QStringLiteral("DBQbe1"));
    DBQbe1->setGeometry(215, 9, 86, 28);
    DBQbe1->setCaption(QStringLiteral("&Selección"));
    DBQbe1->setToolTip(QStringLiteral("Selección y ordenamientos"));
    DBQbe1->setFlat(true);
    DBQbe1->setNumGlyphs(2);
    DBQbe1->setGlyph(LoadBitmapResource(QStringLiteral("QBE")));
    DBQbe1->PermiteFiltro = false;
    BitBtnImprimir = new zx::TBitBtn(PnlOkCancel, QStringLiteral("BitBtnImprimir"));
    BitBtnImprimir->setGeometry(126, 9, 75, 28);
    BitBtnImprimir->setText(QStringLiteral("&Imprimir"));
    BitBtnImprimir->setToolTip(QStringLiteral("Imprimir"));
    BitBtnImprimir->setIcon(QIcon(LoadBitmapResource(QStringLiteral("IMPRIMIR"))));
    BitBtnAyuda = new zx::TBitBtn(PnlOkCancel, QStringLiteral("BitBtnAyuda"));
    // Lies mostly outside the panel (318 + 75 = 393 against a width of 327), as BitBtnCancelar
    // does. Both start hidden; showing either one also takes a new position or a wider panel.
    BitBtnAyuda->setGeometry(318, 9, 75, 25);
    BitBtnAyuda->setText(QStringLiteral("Ay&uda"));
    BitBtnAyuda->setToolTip(QStringLiteral("Ayuda"));
    BitBtnAyuda->setVisible(false);
    BitBtnPrelimin = new zx::TBitBtn(PnlOkCancel, QStringLiteral("BitBtnPrelimin"));
    BitBtnPrelimin->setGeometry(25, 9, 89, 28);
    BitBtnPrelimin->setText(QStringLiteral("&Preliminar"));
    BitBtnPrelimin->setToolTip(QStringLiteral("Presentación Preliminar"));
    BitBtnPrelimin->setIcon(QIcon(LoadBitmapResource(QStringLiteral("PRELIMINAR"))));
    BitBtnPrelimin->setDefault(true);
    BitBtnCancelar = new zx::TBitBtn(PnlOkCancel, QStringLiteral("BitBtnCancelar"));
    BitBtnCancelar->setGeometry(325, 9, 78, 26);
    BitBtnCancelar->setText(QStringLiteral("&Cancelar"));
    BitBtnCancelar->setToolTip(QStringLiteral("Cancelar Proceso"));
    BitBtnCancelar->setVisible(false);

    // Creates PnlStatus, so it has to run before the next line adds that panel to the layout.
    createStatusBar();
    bodyLayout->addWidget(PnlStatus);
    // Takes up the spare height, so the status bar stays right below the box instead of moving
    // down as the form grows.
    bodyLayout->addStretch(1);

    DtsGnEmpre = new zx::TDataSource(this, QStringLiteral("DtsGnEmpre"));
    CdsGnEmpre = new zx::SClientDataSet(this);
    CdsGnEmpre->setObjectName(QStringLiteral("CdsGnEmpre"));
    CdsGnEmpre->setProviderName(QStringLiteral("DtsGnEmpre"));
    CdsGnEmpre->setRemoteServer(DCOMCnction);
    CdsGnEmpre->params().append(
        zx::Param(QStringLiteral("PSM_COD_EMPR"), zx::FieldType::SmallInt, zx::ParamKind::Input));
    // The fields are declared in code, before the data source receives the dataset. Keep the
    // spelling of INI_EMPR in step with the setDataField call below, which binds dbtEmpresa to it
    // by name.
    CdsGnEmpreCOD_EMPR = &CdsGnEmpre->addField(
        {.name = QStringLiteral("COD_EMPR"), .type = zx::FieldType::SmallInt, .required = true});
    CdsGnEmpreINI_EMPR = &CdsGnEmpre->addField({.name = QStringLiteral("INI_EMPR"),
                                                .type = zx::FieldType::FixedChar,
                                                .size = 10,
                                                .required = true});
    CdsGnEmpreNOM_EMPR = &CdsGnEmpre->addField({.name = QStringLiteral("NOM_EMPR"),
                                                .type = zx::FieldType::FixedChar,
                                                .size = 80,
                                                .required = true});
    CdsGnEmpreBMP_REPO =
        &CdsGnEmpre->addField({.name = QStringLiteral("BMP_REPO"), .type = zx::FieldType::Blob});
    CdsGnEmpreNIT_EMPR = &CdsGnEmpre->addField(
        {.name = QStringLiteral("NIT_EMPR"), .type = zx::FieldType::Float, .required = true});
    CdsGnEmprePAI_EMPR = &CdsGnEmpre->addField(
        {.name = QStringLiteral("PAI_EMPR"), .type = zx::FieldType::SmallInt});
    DtsGnEmpre->setDataSet(CdsGnEmpre);
    dbtEmpresa->setDataSource(DtsGnEmpre);
    dbtEmpresa->setDataField(QStringLiteral("INI_EMPR"));

    // Each call places the second widget after the first, so the calls must stay in this sequence
    // to form one chain. FormKeyPress walks the same chain. The two hidden buttons have their
    // places in it and are stepped over until they are shown.
    QWidget::setTabOrder(cmbEmpresa, EdtTitulo);
    QWidget::setTabOrder(EdtTitulo, DBGFrm);
    QWidget::setTabOrder(DBGFrm, BitBtnPrelimin);
    QWidget::setTabOrder(BitBtnPrelimin, BitBtnImprimir);
    QWidget::setTabOrder(BitBtnImprimir, BitBtnAyuda);
    QWidget::setTabOrder(BitBtnAyuda, BitBtnCancelar);
}

void TfrmFormaReporte::createMenus() {
    MnPrincipal = new QMenuBar(this);
    MnPrincipal->setObjectName(QStringLiteral("MnPrincipal"));
    // Keeps the menu bar inside the form on platforms that would otherwise move it to a
    // system-wide bar.
    MnPrincipal->setNativeMenuBar(false);
    Archivo1 = MnPrincipal->addMenu(QStringLiteral("&Archivo"));
    Archivo1->setObjectName(QStringLiteral("Archivo1"));
    // The menu and the action that opens it are separate objects; both get the name, so a search
    // by name finds either type.
    Archivo1->menuAction()->setObjectName(QStringLiteral("Archivo1"));
    PresentacinPreliminar1 = menuAction(Archivo1, QStringLiteral("PresentacinPreliminar1"),
                                        QStringLiteral("Presentación Preliminar"));
    PresentacinPreliminar1->setIcon(QIcon(LoadBitmapResource(QStringLiteral("MNPRELIMINAR"))));
    PrepararPgina1 = menuAction(Archivo1, QStringLiteral("PrepararPgina1"),
                                QStringLiteral("Preparar Página ..."));
    PrepararPgina1->setIcon(QIcon(LoadBitmapResource(QStringLiteral("MNPAGINA"))));
    Imprimir1 = menuAction(Archivo1, QStringLiteral("Imprimir1"), QStringLiteral("Imprimir ..."));
    Imprimir1->setIcon(QIcon(LoadBitmapResource(QStringLiteral("MNIMPRIMIR"))));

    Exportar1 = MnPrincipal->addMenu(QStringLiteral("E&xportar"));
    Exportar1->setObjectName(QStringLiteral("Exportar1"));
    Exportar1->menuAction()->setObjectName(QStringLiteral("Exportar1"));
    Texto1 = menuAction(Exportar1, QStringLiteral("Texto1"), QStringLiteral("Texto"));
    Dbase1 = menuAction(Exportar1, QStringLiteral("Dbase1"), QStringLiteral("Dbase"));
    Paradox1 = menuAction(Exportar1, QStringLiteral("Paradox1"), QStringLiteral("Paradox"));

    // An entry made of 64 blanks, used as a spacer that pushes InfoBde to the right.
    Vacio01 = MnPrincipal->addAction(QString(64, QLatin1Char(' ')));
    Vacio01->setObjectName(QStringLiteral("Vacio01"));
    InfoBde = MnPrincipal->addAction(QString());
    InfoBde->setObjectName(QStringLiteral("InfoBde"));

    PpMGrilla = new QMenu(this);
    PpMGrilla->setObjectName(QStringLiteral("PpMGrilla"));
    ColorFoco1 = menuAction(PpMGrilla, QStringLiteral("ColorFoco1"), QStringLiteral("Color Foco"));
    DesactivarColores1 = menuAction(PpMGrilla, QStringLiteral("DesactivarColores1"),
                                    QStringLiteral("Desactivar Colores"));
    ColoresDefault1 =
        menuAction(PpMGrilla, QStringLiteral("ColoresDefault1"), QStringLiteral("Colores Default"));
    ColorFilaA1 =
        menuAction(PpMGrilla, QStringLiteral("ColorFilaA1"), QStringLiteral("Color Fila A"));
    ColorFilaB1 =
        menuAction(PpMGrilla, QStringLiteral("ColorFilaB1"), QStringLiteral("Color Fila B"));
}

void TfrmFormaReporte::createTopBar() {
    GridPanel1 = new QWidget(this);
    GridPanel1->setObjectName(QStringLiteral("GridPanel1"));
    GridPanel1->setFixedHeight(63);
    auto* columns = new QHBoxLayout(GridPanel1);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    PnlMenu = new zx::TPanel(GridPanel1, QStringLiteral("PnlMenu"));
    // This panel takes the width that the fixed 185 pixels of PnlVarsiL leave.
    columns->addWidget(PnlMenu, 1);
    PnlVarsiL = new zx::TPanel(GridPanel1, QStringLiteral("PnlVarsiL"));
    PnlVarsiL->setBevel(zx::Bevel::Lowered);
    PnlVarsiL->setFixedWidth(185);
    columns->addWidget(PnlVarsiL);

    NotasVarsil = new zx::TWNotas(PnlMenu, QStringLiteral("NotasVarsil"));
    // Sits two pixels to the right of cmbEmpresa, which ends at 10 + 444 = 454; move both
    // together.
    NotasVarsil->setGeometry(456, 16, 28, 28);
    NotasVarsil->setToolTip(QStringLiteral("Notas Varsil"));
    NotasVarsil->setFlat(true);
    NotasVarsil->setGlyph(LoadBitmapResource(QStringLiteral("NOTAS")));
    NotasVarsil->setNumGlyphs(2);
    cmbEmpresa = new zx::TWsCmbCodigo(PnlMenu, QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setGeometry(10, 19, 444, 22);
    cmbEmpresa->setFont(suiteFont(true));
    // Starts from the combo's own palette so that the other colour roles keep their values. Base
    // and Button are both set because styles differ in which of them paints the field of a combo
    // box.
    QPalette comboPalette = cmbEmpresa->palette();
    comboPalette.setColor(QPalette::Base, zx::toQColor(zx::clInfoBk));
    comboPalette.setColor(QPalette::Button, zx::toQColor(zx::clInfoBk));
    comboPalette.setColor(QPalette::Text, Qt::black);
    cmbEmpresa->setPalette(comboPalette);

    auto* logoLayout = new QVBoxLayout(PnlVarsiL);
    logoLayout->setContentsMargins(1, 1, 1, 1);
    ImgVarsil = new zx::TImage(PnlVarsiL, QStringLiteral("ImgVarsil"));
    ImgVarsil->setToolTip(QStringLiteral("Acerca de VarsiL"));
    ImgVarsil->setPicture(LoadBitmapResource(QStringLiteral("LOGO")));
    logoLayout->addWidget(ImgVarsil);
}

void TfrmFormaReporte::createStatusBar() {
    PnlStatus = new zx::TPanel(Panel2, QStringLiteral("PnlStatus"));
    PnlStatus->setFixedHeight(22);
    // The panels stand edge to edge: 3 + 270 = 273, 273 + 97 = 370, 370 + 212 = 582 and 582 + 73 =
    // 655. Changing one width means shifting every panel after it.
    PnlHint = statusPanel(PnlStatus, QStringLiteral("PnlHint"), 3, 270);
    PnlHint->setCaptionFont(suiteFont(false, true));
    PnlHint->setCaption(fixedHintLine());
    pnlEmpresa = statusPanel(PnlStatus, QStringLiteral("pnlEmpresa"), 273, 97);
    dbtEmpresa = new zx::TDBText(pnlEmpresa, QStringLiteral("dbtEmpresa"));
    dbtEmpresa->setGeometry(3, 2, 90, 13);
    dbtEmpresa->setAlignment(Qt::AlignCenter);
    pnlUsuario = statusPanel(PnlStatus, QStringLiteral("pnlUsuario"), 370, 212);
    pnlPrograma = statusPanel(PnlStatus, QStringLiteral("pnlPrograma"), 582, 73);
    pnlMotor = statusPanel(PnlStatus, QStringLiteral("pnlMotor"), 655, 10);
}

// The lambdas hold a bare this, which stays valid because the controls are created as descendants
// of the form and go away with it.
void TfrmFormaReporte::bindHandlers() {
    const auto enter = [this](QObject* sender) { ObjectMouseEnter(sender); };
    const auto leave = [this](QObject* sender) { ObjectMouseLeave(sender); };
    // The list type is spelled out because the controls are of different classes and must convert
    // to their common base. The two buttons that start hidden are not in it, so they get no hover
    // handlers.
    for (zx::HoverEvents* control : std::initializer_list<zx::HoverEvents*>{
             DBQbe1, BitBtnImprimir, BitBtnPrelimin, NotasVarsil, ImgVarsil}) {
        control->OnMouseEnter = enter;
        control->OnMouseLeave = leave;
    }
    BitBtnCancelar->OnClick = [this](QObject* sender) { BitBtnCancelarClick(sender); };
    BitBtnAyuda->OnClick = [this](QObject* sender) { BitBtnAyudaClick(sender); };
    ImgVarsil->OnClick = [this](QObject* sender) { ImgVarsiLClick(sender); };
    NotasVarsil->OnClick = [this](QObject* sender) { NotasVarsilClick(sender); };
    cmbEmpresa->OnChange = [this](QObject* sender) { cmbEmpresaChange(sender); };
    ApplicationEvents->OnModalBegin = [this](QObject* sender) {
        ApplicationEventsModalBegin(sender);
    };
    ApplicationEvents->OnModalEnd = [this](QObject* sender) { ApplicationEventsModalEnd(sender); };
}

// FormCreate runs on every call, not once per object, and after the form has become visible when
// it has a parent. Without a parent, this method does not call QWidget::show itself.
void TfrmFormaReporte::Show() {
    if (parentWidget()) {
        QWidget::show();
    }
    FormCreate(this);
}

// FormClose can change the proposed action: None keeps the form open, and any other value just
// hides it. The object is not deleted here, and QWidget::close is not involved, so no close event
// is sent.
void TfrmFormaReporte::Close() {
    CloseAction action = CloseAction::Hide;
    FormClose(this, action);
    if (action != CloseAction::None) {
        hide();
    }
}

void TfrmFormaReporte::BitBtnCancelarClick(QObject*) {
    Close();
}

void TfrmFormaReporte::CambiarAltura(int Alto) {
    // Sets an upper limit, not a height: 450 gives at most 432. With 18 or less the limit is
    // lifted, since QWIDGETSIZE_MAX is Qt's value for no limit.
    setMaximumHeight(Alto - 18 > 0 ? Alto - 18 : QWIDGETSIZE_MAX);
}

void TfrmFormaReporte::CambiarTamano(int Alto, int Ancho) {
    CambiarAltura(Alto);
    setMaximumWidth(Ancho - 2 > 0 ? Ancho - 2 : QWIDGETSIZE_MAX);
    // Comes after both limits because setGeometry respects them: CambiarTamano(600, 800) in a
    // parent of 800 by 600 without a layout leaves the form at 798 by 582.
    fillParent();
}

void TfrmFormaReporte::fillParent() {
    // A parent with a layout already places the form, and setting the geometry here as well would
    // work against it.
    if (QWidget* parent = parentWidget(); parent && !parent->layout()) {
        setGeometry(parent->rect());
    }
}

bool TfrmFormaReporte::event(QEvent* event) {
    // At this moment parentWidget() still returns the old parent, so this is the time to take the
    // filter off it; at ParentChange it already returns the new one.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget()) {
        parentWidget()->removeEventFilter(this);
    } else if (event->type() == QEvent::ParentChange) {
        // Embedded, the form follows its parent's size; on its own it keeps
        // the borderless window the constructor gave it.
        if (QWidget* parent = parentWidget()) {
            parent->installEventFilter(this);
            fillParent();
        }
    }
    // Both events go on to the base class, whose own handling of a parent change is still needed.
    return zx::TFrmCliAncestro::event(event);
}

bool TfrmFormaReporte::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        fillParent();
        // Returning false lets the parent process its own resize. The event can come through both
        // the application's filter and the parent's; the second call just sets the same geometry
        // again.
        return false;
    }
    // The type test also protects the cast below, since key events reach window objects that are
    // not widgets.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    // Keys reach the form before the focused control (key preview).
    auto* target = static_cast<QWidget*>(watched);
    if (target != this && !isAncestorOf(target)) {
        return false;
    }
    // Qt offers a key that the focused widget ignores to its parents in turn, and the application
    // filter sees each attempt. This test keeps the panels in between from handling the same key
    // again.
    if (target != QApplication::focusWidget() && target != this) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Only the first character counts. Keys without text, such as the arrows or Shift alone, leave
    // it null and go on untouched.
    QChar character = key->text().isEmpty() ? QChar() : key->text().at(0);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Tab and Shift+Tab are both given as character 9, whatever text the event carries.
        character = QChar(9);
    }
    if (character.isNull()) {
        return false;
    }
    // FormKeyPress receives only a character, so the direction travels through this member and
    // must be set before the call.
    shiftDown_ = key->modifiers().testFlag(Qt::ShiftModifier) || key->key() == Qt::Key_Backtab;
    bool swallowed = false;
    zx::application().guard([&] {
        FormKeyPress(this, character);
        // A null character on return means that the key was used. If FormKeyPress throws, this
        // line is not reached and swallowed stays false.
        swallowed = character.isNull();
    });
    return swallowed;
}

void TfrmFormaReporte::FormKeyPress(QObject*, QChar& Key) {
    QWidget* active = QApplication::focusWidget();
    // Covers focus on the view itself or on a direct child such as its viewport. Key is left as it
    // is, so the view receives the Tab.
    if (active && (qobject_cast<QAbstractItemView*>(active) ||
                   qobject_cast<QAbstractItemView*>(active->parentWidget()))) {
        return;  // the grid moves between its cells
    }
    if (Key != QChar(9)) {
        return;
    }
    const bool backwards = shiftDown_;
    QWidget* start = active ? active : this;
    QWidget* candidate = start;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // start. When the form is embedded the ring also holds widgets outside it; skipping those
    // makes Tab wrap around within the form.
    do {
        candidate = backwards ? candidate->previousInFocusChain() : candidate->nextInFocusChain();
        // Visibility is measured relative to the form. From BitBtnImprimir, for instance, a
        // forward walk steps over BitBtnAyuda and BitBtnCancelar while they are hidden.
        if (candidate != this && isAncestorOf(candidate) && candidate->isVisibleTo(this) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus) &&
            candidate->focusProxy() == nullptr) {
            candidate->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            break;
        }
    } while (candidate != start);
    // Cleared even when no candidate was found, so Qt does not carry out its own focus move on top
    // of this one.
    Key = QChar();
}
