#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>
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

// A panel with a centred caption, a bevel and a background colour.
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
    void setBevel(Bevel bevel);
    void setCaptionFont(const QFont& font);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
    TColor color_ = clBtnFace;
    QFont captionFont_;
    bool ownFont_ = false;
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
// side by side (up, then disabled); the first one is shown.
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
