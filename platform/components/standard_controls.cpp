/*
 * Extends Qt widgets with assignable handlers and some painting of their own. Clicks on buttons
 * and images and the mouse entering or leaving are passed on after Qt has handled them. fireEvent
 * runs handlers under application().guard, while TSpeedButton guards its whole virtual Click, so a
 * subclass can replace what a click does. Setters store their value and then refresh whatever is
 * derived from it, such as margins, scaled pictures or icons.
 */
#include "platform/components/standard_controls.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include "platform/runtime/application.h"

namespace zx {

// An unset handler is skipped, as calling an empty std::function would throw.
void fireEvent(const TNotifyEvent& handler, QObject* sender) {
    if (handler) {
        application().guard([&] { handler(sender); });
    }
}

TPanel::TPanel(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    // Without auto-fill a plain child widget does not paint its Window colour, and setColor would
    // show nothing.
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
    bevelOuter_ = bevel;
    updateBevels();
}

void TPanel::setBevelInner(Bevel bevel) {
    bevelInner_ = bevel;
    updateBevels();
}

// Qt's own frame is off because paintEvent draws the rings. Each bevel in use takes one pixel of
// margin, so outer and inner together give 2, which keeps the contents clear of the lines.
void TPanel::updateBevels() {
    setFrameStyle(QFrame::NoFrame);
    const int width = int(bevelOuter_ != Bevel::None) + int(bevelInner_ != Bevel::None);
    setContentsMargins(width, width, width, width);
    update();
}

void TPanel::setCaptionFont(const QFont& font) {
    captionFont_ = font;
    // Until a font is set here, the caption is drawn in the widget's own font.
    ownFont_ = true;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // A lowered ring is dark on top and left, light on bottom and right.
    QRect ring = rect();
    for (Bevel bevel : {bevelOuter_, bevelInner_}) {
        if (bevel == Bevel::None) {
            // A missing bevel does not shrink the ring, so an inner bevel alone is drawn at the
            // very edge and matches the margin of 1 from updateBevels.
            continue;
        }
        const QColor dark = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        painter.setPen(bevel == Bevel::Lowered ? dark : light);
        painter.drawLine(ring.topLeft(), ring.topRight());
        painter.drawLine(ring.topLeft(), ring.bottomLeft());
        painter.setPen(bevel == Bevel::Lowered ? light : dark);
        painter.drawLine(ring.bottomLeft(), ring.bottomRight());
        painter.drawLine(ring.topRight(), ring.bottomRight());
        // Moves one pixel inward on all sides for the next bevel: a ring of 100 by 40 becomes 98
        // by 38.
        ring.adjust(1, 1, -1, -1);
    }
    if (caption_.isEmpty()) {
        return;
    }
    if (ownFont_) {
        painter.setFont(captionFont_);
    }
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

TCheckBox::TCheckBox(const QString& caption, QWidget* parent, const QString& name)
    : QCheckBox(caption, parent) {
    setObjectName(name);
    setStyleSheet(QStringLiteral(
        "QCheckBox { spacing: 3px; } QCheckBox::indicator { width: 13px; height: 13px; }"));
}

TProgressBar::TProgressBar(QWidget* parent, const QString& name) : QProgressBar(parent) {
    setObjectName(name);
}

void TProgressBar::paintEvent(QPaintEvent* event) {
    // Qt shows a range with equal ends, such as 0 to 0, as a busy animation. Here that case is
    // drawn as 0 of 1, an empty bar.
    if (minimum() != maximum()) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.minimum = 0;
    option.maximum = 1;
    option.progress = 0;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

TBitBtn::TBitBtn(QWidget* parent, const QString& name) : QPushButton(parent) {
    setObjectName(name);
    connect(this, &QPushButton::clicked, this, [this] { fireEvent(OnClick, this); });
}

// Goes through Qt's click(), so a disabled button does nothing and OnClick is reached by the same
// guarded path as a mouse click.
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
    // The unscaled picture is kept so that each resize scales from it and not from an already
    // scaled copy. With no size yet it is just stored, and resizeEvent applies it later.
    picture_ = picture;
    if (!picture_.isNull() && width() > 0 && height() > 0) {
        setPixmap(picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Releasing outside the image cancels the click.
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
    // Clicking leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this,
            [this] { application().guard([this] { Click(); }); });
}

// Calls the handler directly, so when code calls Click an exception reaches that caller; the guard
// is in the constructor's connection.
void TSpeedButton::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

void TSpeedButton::setNumGlyphs(int count) {
    // At least 1, because updateIcon divides by it.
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
    // The glyph is a strip of equal images side by side: 32 by 16 with 2 glyphs gives a normal
    // icon from the left 16 pixels and a disabled one from the right. Further images are not used.
    const int width = glyph_.width() / numGlyphs_;
    QIcon icon;
    icon.addPixmap(glyph_.copy(0, 0, width, glyph_.height()), QIcon::Normal);
    if (numGlyphs_ > 1) {
        icon.addPixmap(glyph_.copy(width, 0, width, glyph_.height()), QIcon::Disabled);
    }
    setIcon(icon);
    // Set to one image's size so that the icon is not shrunk to the style's default.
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
