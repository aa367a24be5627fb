#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "platform/components/colors.h"

namespace zx {

// An event handler as the suite binds it: it receives the component.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Runs a bound handler under the application's guard; nothing escapes into
// the Qt event loop.
void fireEvent(const TNotifyEvent& handler, QObject* sender);

// Mouse enter and leave events, shared by the controls that the base form
// binds its hint handlers to. The hint is the widget's tool tip.
class HoverEvents {
  public:
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

  protected:
    void fireEnter(QObject* self) const { fireEvent(OnMouseEnter, self); }
    void fireLeave(QObject* self) const { fireEvent(OnMouseLeave, self); }
};

enum class Bevel { None, Lowered, Raised };

// A panel with a centred caption, an outer and an inner bevel of one pixel
// each (outside first, as the suite draws them) and a background colour.
class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(qint32 Color READ color WRITE setColor)
  public:
    explicit TPanel(QWidget* parent = nullptr, const QString& name = {});

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    TColor color() const { return color_; }
    void setColor(TColor color);
    // The outer bevel.
    void setBevel(Bevel bevel);
    void setBevelInner(Bevel bevel);
    Bevel bevelOuter() const { return bevelOuter_; }
    Bevel bevelInner() const { return bevelInner_; }
    void setCaptionFont(const QFont& font);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void updateBevels();

    QString caption_;
    TColor color_ = clBtnFace;
    Bevel bevelOuter_ = Bevel::None;
    Bevel bevelInner_ = Bevel::None;
    QFont captionFont_;
    bool ownFont_ = false;
};

// A check box drawn with the suite's metrics: a 13-pixel box and a 3-pixel
// gap before the text, so that captions fit the widths the forms give them.
class TCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit TCheckBox(const QString& caption, QWidget* parent = nullptr, const QString& name = {});
};

// A progress bar that draws an empty bar when its minimum and maximum are
// the same (a bar with maximum 0), where Qt would show a busy animation.
class TProgressBar : public QProgressBar {
    Q_OBJECT
  public:
    explicit TProgressBar(QWidget* parent = nullptr, const QString& name = {});

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button with a glyph (VCL TBitBtn).
class TBitBtn : public QPushButton, public HoverEvents {
    Q_OBJECT
  public:
    explicit TBitBtn(QWidget* parent = nullptr, const QString& name = {});
    TNotifyEvent OnClick;
    // Runs the click as the user would.
    void Click();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A picture that reacts to clicks (VCL TImage).
class TImage : public QLabel, public HoverEvents {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent = nullptr, const QString& name = {});
    TNotifyEvent OnClick;
    void setPicture(const QPixmap& picture);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QPixmap picture_;
};

// A speed button: a tool button whose glyph bitmap holds NumGlyphs pictures
// side by side (up, then disabled); the first one is shown. It never takes
// the keyboard focus: a click leaves the focus where it was.
class TSpeedButton : public QToolButton, public HoverEvents {
    Q_OBJECT
    Q_PROPERTY(int NumGlyphs READ numGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(bool Flat READ flat WRITE setFlat)
  public:
    explicit TSpeedButton(QWidget* parent = nullptr, const QString& name = {});

    TNotifyEvent OnClick;
    // Runs the click as the user would (the suite's Click method).
    virtual void Click();

    int numGlyphs() const { return numGlyphs_; }
    void setNumGlyphs(int count);
    const QPixmap& glyph() const { return glyph_; }
    void setGlyph(const QPixmap& glyph);
    bool flat() const { return autoRaise(); }
    void setFlat(bool flat) { setAutoRaise(flat); }
    void setCaption(const QString& caption);

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void updateIcon();

    int numGlyphs_ = 1;
    QPixmap glyph_;
};

}  // namespace zx
