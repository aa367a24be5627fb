#include "platform/runtime/application.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

QString messageOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

Application& Application::instance() {
    static Application* app = new Application();  // lives as long as the process
    return *app;
}

Application::Application() : format_(FormatSettings::system()) {}

void Application::setTitle(const QString& title) {
    if (title_ == title) {
        return;
    }
    title_ = title;
    emit titleChanged(title_);
}

void Application::setHint(const QString& hint) {
    // As the suite's application object: the event follows a change only.
    if (hint_ == hint) {
        return;
    }
    hint_ = hint;
    emit hintChanged(hint_);
    if (onHint_) {
        onHint_();
    }
}

void Application::showException(const std::exception& error) {
    dialogs().error(messageOf(error), title_);
}

void Application::handleException(const std::exception& error) {
    if (onException_) {
        onException_(error);
    } else {
        showException(error);
    }
}

void Application::guard(const std::function<void()>& handler) {
    // What the exception event itself raises is shown by the default display,
    // so that no exception reaches the event loop.
    auto hand = [this](const std::exception& error) {
        try {
            handleException(error);
        } catch (const std::exception& failure) {
            try {
                showException(failure);
            } catch (...) {
                qWarning("zx: an exception could not be shown: %s", failure.what());
            }
        } catch (...) {
            qWarning("zx: the exception event failed with an unknown exception");
        }
    };
    try {
        handler();
    } catch (const std::exception& error) {
        hand(error);
    } catch (...) {
        hand(Error(QStringLiteral("Error desconocido")));
    }
}

void Application::terminate() {
    terminated_ = true;
    // QCoreApplication::exit without a running loop would make the next loop
    // return at once; the flag alone tells a host that has not started yet.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(0);
    }
}

void Application::refreshFormatSettings() {
    if (updateFormatSettings_) {
        format_ = FormatSettings::system();
    }
}

void Application::setCursor(Cursor cursor) {
    cursor_ = cursor;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return;
    }
    if (cursor == Cursor::HourGlass && !overrideCursorSet_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        overrideCursorSet_ = true;
    } else if (cursor == Cursor::Default && overrideCursorSet_) {
        QGuiApplication::restoreOverrideCursor();
        overrideCursorSet_ = false;
    }
}

void Application::processMessages() {
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
}

void Application::beginModal() {
    if (++modalLevel_ == 1) {
        emit modalBegin();
    }
}

void Application::endModal() {
    if (modalLevel_ == 0) {
        return;
    }
    if (--modalLevel_ == 0) {
        emit modalEnd();
    }
}

void Application::followWidgetHints() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || hintsFollowedIn_ == app) {
        return;
    }
    app->installEventFilter(this);
    hintsFollowedIn_ = app;
}

namespace {

QString hintOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (!widget->toolTip().isEmpty()) {
            return widget->toolTip();
        }
    }
    return {};
}

}  // namespace

// Qt sends Leave to the widget the mouse left and Enter to the one it came
// into, so the last event names the widget under the mouse.
bool Application::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Enter || type == QEvent::Leave) && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        const QString hint = hintOf(type == QEvent::Enter ? widget : widget->parentWidget());
        guard([&] { setHint(hint); });
    }
    return QObject::eventFilter(watched, event);
}

HourGlass::HourGlass() : previous_(application().cursor()) {
    application().setCursor(Cursor::HourGlass);
}

HourGlass::~HourGlass() {
    application().setCursor(previous_);
}

}  // namespace zx
