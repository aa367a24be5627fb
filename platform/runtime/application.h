#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

#include "platform/runtime/export.h"
#include "platform/runtime/format_settings.h"

namespace zx {

enum class Cursor { Default, HourGlass };

// The one application object of the process, shared by host, module and
// siblings through libzxruntime.so.
class ZXRUNTIME_EXPORT Application : public QObject {
    Q_OBJECT
  public:
    static Application& instance();

    QString title() const { return title_; }
    void setTitle(const QString& title);

    // The suite carries the current company code here.
    qint64 tag() const { return tag_; }
    void setTag(qint64 tag) { tag_ = tag; }

    QString hint() const { return hint_; }
    void setHint(const QString& hint);

    using ExceptionHandler = std::function<void(const std::exception&)>;
    using HintHandler = std::function<void()>;
    // Installing a handler replaces the previous one; an empty one restores the
    // default, which shows the message through the dialogs service.
    void setOnException(ExceptionHandler handler) { onException_ = std::move(handler); }
    const ExceptionHandler& onException() const { return onException_; }
    void setOnHint(HintHandler handler) { onHint_ = std::move(handler); }

    // Hands an exception to the exception event (or the default display).
    void handleException(const std::exception& error);
    // Runs an event handler; nothing it throws leaves this call.
    void guard(const std::function<void()>& handler);

    // Ends the host's event loop (QCoreApplication::exit) once it runs.
    void terminate();
    bool terminated() const { return terminated_; }
    void resetTerminated() { terminated_ = false; }

    const FormatSettings& formatSettings() const { return format_; }
    FormatSettings& formatSettings() { return format_; }
    // When off, the settings are not taken again from the system.
    bool updateFormatSettings() const { return updateFormatSettings_; }
    void setUpdateFormatSettings(bool on) { updateFormatSettings_ = on; }
    void refreshFormatSettings();

    Cursor cursor() const { return cursor_; }
    void setCursor(Cursor cursor);

    void processMessages();

    // A window is shown modally between these two calls (ModalScope makes
    // them); they nest, and only the outermost pair raises modalBegin and
    // modalEnd, on which forms disable and enable themselves.
    void beginModal();
    void endModal();
    int modalLevel() const { return modalLevel_; }

    // The hint of the widget under the mouse (its tool tip, or the nearest
    // parent's) becomes the application's hint; empty where none has one.
    // Installed once per QApplication; forms call it when they are made.
    void followWidgetHints();

    // The default exception display: the message through the dialogs service,
    // with the application title as caption.
    void showException(const std::exception& error);

  signals:
    void titleChanged(const QString& title);
    void hintChanged(const QString& hint);
    void modalBegin();
    void modalEnd();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Application();

    QString title_;
    qint64 tag_ = 0;
    QString hint_;
    ExceptionHandler onException_;
    HintHandler onHint_;
    bool terminated_ = false;
    FormatSettings format_;
    bool updateFormatSettings_ = true;
    Cursor cursor_ = Cursor::Default;
    bool overrideCursorSet_ = false;
    int modalLevel_ = 0;
    QPointer<QCoreApplication> hintsFollowedIn_;
};

inline Application& application() {
    return Application::instance();
}

// Tells the application's modal events that a window is shown modally for
// the life of the scope.
class ZXRUNTIME_EXPORT ModalScope {
  public:
    ModalScope() { application().beginModal(); }
    ~ModalScope() { application().endModal(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// Sets the hourglass and puts back the cursor it found, also on failure.
class ZXRUNTIME_EXPORT HourGlass {
  public:
    HourGlass();
    ~HourGlass();
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;

  private:
    Cursor previous_;
};

}  // namespace zx
