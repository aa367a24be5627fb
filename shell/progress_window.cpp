#include "shell/progress_window.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/format_settings.h"
#include "platform/runtime/suite_text.h"
#include "shell/bitmap_resources.h"

TFrmProgress* FrmProgress = nullptr;

namespace {

// Up and disabled glyph of the Cancel button, side by side.
QPixmap cancelGlyph() {
    QPixmap glyph(36, 18);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0xC0, 0x00, 0x00), QColor(0x80, 0x80, 0x80)};
    for (int i = 0; i < 2; ++i) {
        painter.setPen(QPen(colours[i], 2.5));
        const int left = i * 18;
        painter.drawLine(left + 4, 4, left + 14, 14);
        painter.drawLine(left + 14, 4, left + 4, 14);
    }
    return glyph;
}

QLabel* label(QWidget* parent, const QString& name, int left, int top) {
    auto* label = new QLabel(name, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

TFrmProgress::TFrmProgress(QObject* owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmProgress"));
    setWindowTitle(QStringLiteral("Estado de proceso: "));
    setFixedSize(585, 98);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, zx::toQColor(zx::clBtnFace));
    setPalette(pal);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    ProgressBar1 = new zx::TProgressBar(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(160, 40, 417, 14);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    lblSubMensaje = label(this, QStringLiteral("lblSubMensaje"), 160, 24);
    lblMensaje = label(this, QStringLiteral("lblMensaje"), 160, 8);
    BtnCancel = new zx::TBitBtn(this, QStringLiteral("BtnCancel"));
    BtnCancel->setText(QStringLiteral("Cancelar"));
    BtnCancel->setGeometry(328, 64, 89, 28);
    const QPixmap glyph = cancelGlyph();
    BtnCancel->setIcon(QIcon(glyph.copy(0, 0, 18, 18)));
    BtnCancel->OnClick = [this](QObject* sender) { BtnCancelClick(sender); };
    LblRelacion = label(this, QStringLiteral("LblRelacion"), 520, 8);
    LblRelacion->setFixedWidth(56);
    LblRelacion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ImgLogo = new zx::TImage(this, QStringLiteral("ImgLogo"));
    ImgLogo->setGeometry(8, 24, 138, 48);
    ImgLogo->setPicture(LoadBitmapResource(QStringLiteral("LOGO"))
                            .scaled(138, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    setTabOrder(ProgressBar1, BtnCancel);

    if (owner) {
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    }
    FormCreate(this);
}

TFrmProgress::~TFrmProgress() {
    if (FrmProgress == this) {
        FrmProgress = nullptr;
    }
}

void TFrmProgress::FormCreate(QObject*) {
    gBoCancel = false;
    gBoActiveAvi = false;
    CopiarArchivoAVI();
}

// Centred on the screen at every show, frame included; the frame is known
// only once the window is up, so it is placed again then.
void TFrmProgress::setVisible(bool visible) {
    const bool showing = visible && !isVisible();
    if (showing) {
        centreOnScreen();
    }
    QWidget::setVisible(visible);
    if (showing) {
        centreOnScreen();
    }
}

void TFrmProgress::centreOnScreen() {
    QWidget* active = QApplication::activeWindow();
    QScreen* screen =
        active && active != this ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize frame = frameGeometry().size();
    const QPoint offset = pos() - frameGeometry().topLeft();
    move(QPoint(area.x() + (area.width() - frame.width()) / 2,
                area.y() + (area.height() - frame.height()) / 2) +
         offset);
}

void TFrmProgress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    zx::application().guard([this] { FormShow(this); });
}

void TFrmProgress::FormShow(QObject*) {
    gBoCancel = false;
    const QString titulo = zx::trimControls(FTituloProgreso);
    setWindowTitle(titulo.isEmpty() ? zx::application().title() : titulo);
}

void TFrmProgress::BtnCancelClick(QObject*) {
    const unsigned answer = zx::dialogs().messageBox(
        QStringLiteral("Esta seguro de cancelar el proceso?"), zx::application().title(),
        zx::MessageIcon::Question, zx::ButtonYes | zx::ButtonNo);
    if (answer == zx::ButtonYes) {
        gBoCancel = true;
        close();
    }
}

void TFrmProgress::placeBar(qint32 position) {
    ProgressBar1->setValue(qBound(ProgressBar1->minimum(), position, ProgressBar1->maximum()));
}

void TFrmProgress::SetProgressBarPosition(qint32 value) {
    FProgressBarPosition = value;
    placeBar(value);
    RefrescarRelacion();
}

void TFrmProgress::SetProgressBarMax(qint32 value) {
    FProgressBarMax = value;
    // Qt resets a bar whose value falls outside a new range; a VCL bar keeps it
    // within the new maximum.
    const qint32 position = qMax(ProgressBar1->value(), ProgressBar1->minimum());
    ProgressBar1->setRange(0, qMax(value, 0));
    placeBar(position);
    RefrescarRelacion();
}

void TFrmProgress::SetTituloProgreso(const QString& value) {
    FTituloProgreso = zx::trimControls(value);
    setWindowTitle(FTituloProgreso);
}

void TFrmProgress::SetMensajeProgreso(const QString& value) {
    FMensajeProgreso = zx::trimControls(value);
    lblSubMensaje->setText(FMensajeProgreso);
    lblSubMensaje->adjustSize();
    zx::application().processMessages();
}

void TFrmProgress::RefrescarRelacion() {
    const qint32 position = qMax(ProgressBar1->value(), ProgressBar1->minimum());
    const qint32 maximum = ProgressBar1->maximum();
    const qint32 shown = position < maximum ? position : maximum;
    LblRelacion->setText(zx::formatText(QStringLiteral("%d/%d "), {shown, maximum}));
}

void TFrmProgress::Inicializar(const QString& pStTitulo, qint32 pInMaximo) {
    Titulo(pStTitulo);
    lblMensaje->setText(zx::trimControls(pStTitulo));
    lblMensaje->adjustSize();
    lblSubMensaje->clear();
    LblRelacion->clear();
    SetProgressBarMax(pInMaximo < 0 ? 0 : pInMaximo);
    SetProgressBarPosition(0);
    zx::application().processMessages();
    gBoCancel = false;
    if (!isVisible()) {
        show();
    }
}

void TFrmProgress::Inicializar(qint32 pInMaximo) {
    Inicializar(QStringLiteral("Procesando Información ..."), pInMaximo);
}

void TFrmProgress::Inicializar(const QString& pStProcNomb, const QString& pStTitulo,
                               qint32 pInMaximo) {
    SetTituloProgreso(pStProcNomb);
    Inicializar(pStTitulo, pInMaximo);
}

void TFrmProgress::Titulo(const QString& pStTitulo) {
    lblMensaje->setText(pStTitulo);
    lblMensaje->adjustSize();
}

void TFrmProgress::Estado(const QString& pStMensage) {
    SetMensajeProgreso(pStMensage);
}

void TFrmProgress::Estado(const QString& pStMensage, qint16 pSmConteo) {
    SetMensajeProgreso(pStMensage);
    SetProgressBarPosition(pSmConteo);
}

// The bar runs from 0 to the total with the count as its position, so the
// counter reads count over total.
void TFrmProgress::Estado(const QString& pStMensage, qint16 pSmConteo, qint16 pSmTotal) {
    SetMensajeProgreso(pStMensage);
    if (pSmTotal != 0) {
        SetProgressBarMax(pSmTotal);
    }
    SetProgressBarPosition(pSmConteo);
}

void TFrmProgress::Siguiente(const QString& pStMensage) {
    SetMensajeProgreso(pStMensage);
    SetProgressBarPosition(qMax(ProgressBar1->value(), ProgressBar1->minimum()) + 1);
    zx::application().processMessages();
}

void TFrmProgress::Finalizar() {
    close();
}

void TFrmProgress::CopiarArchivoAVI() {
    gBoActiveAvi = false;
}
