#include "platform/components/standard_controls.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "platform/runtime/application.h"

namespace zx {

void fireEvent(const TNotifyEvent& handler, QObject* sender) {
    if (handler) {
        application().guard([&] { handler(sender); });
    }
}

TPanel::TPanel(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    setAutoFillBackground(true);
    setColor(clBtnFace);
}

void TPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::setColor(TColor color) {
    color_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(color));
    setPalette(pal);
    update();
}

void TPanel::setBevel(Bevel bevel) {
    switch (bevel) {
        case Bevel::None:
            setFrameStyle(QFrame::NoFrame);
            break;
        case Bevel::Lowered:
            setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
        case Bevel::Raised:
            setFrameStyle(QFrame::Panel | QFrame::Raised);
            break;
    }
}

void TPanel::setCaptionFont(const QFont& font) {
    captionFont_ = font;
    ownFont_ = true;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    if (ownFont_) {
        painter.setFont(captionFont_);
    }
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

TBitBtn::TBitBtn(QWidget* parent, const QString& name) : QPushButton(parent) {
    setObjectName(name);
    connect(this, &QPushButton::clicked, this, [this] { fireEvent(OnClick, this); });
}

void TBitBtn::Click() {
    click();
}

void TBitBtn::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    fireEnter(this);
}

void TBitBtn::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    fireLeave(this);
}

TImage::TImage(QWidget* parent, const QString& name) : QLabel(parent) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
}

void TImage::setPicture(const QPixmap& picture) {
    picture_ = picture;
    if (!picture_.isNull() && width() > 0 && height() > 0) {
        setPixmap(picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        fireEvent(OnClick, this);
    }
}

void TImage::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    setPicture(picture_);
}

void TImage::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    fireEnter(this);
}

void TImage::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    fireLeave(this);
}

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name) : QToolButton(parent) {
    setObjectName(name);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this,
            [this] { application().guard([this] { Click(); }); });
}

void TSpeedButton::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

void TSpeedButton::setNumGlyphs(int count) {
    numGlyphs_ = qMax(1, count);
    updateIcon();
}

void TSpeedButton::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    updateIcon();
}

void TSpeedButton::setCaption(const QString& caption) {
    setText(caption);
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::updateIcon() {
    if (glyph_.isNull()) {
        setIcon(QIcon());
        return;
    }
    const int width = glyph_.width() / numGlyphs_;
    QIcon icon;
    icon.addPixmap(glyph_.copy(0, 0, width, glyph_.height()), QIcon::Normal);
    if (numGlyphs_ > 1) {
        icon.addPixmap(glyph_.copy(width, 0, width, glyph_.height()), QIcon::Disabled);
    }
    setIcon(icon);
    setIconSize(QSize(width, glyph_.height()));
}

void TSpeedButton::enterEvent(QEnterEvent* event) {
    QToolButton::enterEvent(event);
    fireEnter(this);
}

void TSpeedButton::leaveEvent(QEvent* event) {
    QToolButton::leaveEvent(event);
    fireLeave(this);
}

}  // namespace zx
