/*
 * Holds the module's form inside a frame widget and ties its life to the window's. Opening runs in
 * a fixed order: the library, the hand-over marker, the load, then embedding and sizing the form.
 * loaded_ says whether an unload is owed, and it is also set when the load threw or gave no form.
 * Resizes of the frame are passed on to the module while loaded_ is true.
 */
#include "host/host_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QUuid>

#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"

HostWindow::HostWindow(HostOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), frame_(new QWidget(this)) {
    setObjectName(QStringLiteral("zxmenu"));
    setWindowTitle(QStringLiteral("VarsiL RHQ - Menú"));
    frame_->setObjectName(QStringLiteral("frame"));
    setCentralWidget(frame_);
    // The frame's own resize events are watched because its size also depends on the layout of the
    // menu and status bars.
    frame_->installEventFilter(this);
    auto* programs = menuBar()->addMenu(QStringLiteral("&Programas"));
    programs->addAction(QStringLiteral("Desprendible de Nómina"), this,
                        [this] { zx::application().guard([this] { openModule(); }); });
    programs->addAction(QStringLiteral("Cerrar programa"), this,
                        [this] { zx::application().guard([this] { closeModule(); }); });
    programs->addSeparator();
    programs->addAction(QStringLiteral("Salir"), this, &QWidget::close);
    resize(820, 560);
    host_ = std::make_unique<ModuleHost>(
        options_.modulePath.isEmpty() ? ModuleHost::defaultModulePath() : options_.modulePath);
}

HostWindow::~HostWindow() {
    closeModule();
}

bool HostWindow::openModule() {
    // Choosing the menu item again replaces the running module instead of loading a second one
    // over it.
    if (loaded_) {
        closeModule();
    }
    lastError_.clear();
    const auto fail = [this](const QString& message) {
        lastError_ = message;
        statusBar()->showMessage(message);
        // A module that refused the user has shown why and asked to end;
        // the same words again would be a second box for one refusal.
        if (!zx::application().terminated()) {
            zx::dialogs().error(message, windowTitle());
        }
        return false;
    };
    if (!host_->open()) {
        return fail(host_->error());
    }
    // A missing marker does not stop the load; the notice stays until a later status message
    // replaces it.
    if (options_.leaveMarker &&
        !host_->leaveHandOverMarker(QUuid::createUuid().toString(QUuid::WithoutBraces))) {
        statusBar()->showMessage(QStringLiteral("No se pudo dejar la marca de ingreso"));
    }
    QWidget* form = nullptr;
    try {
        form = host_->load(options_.session);
    } catch (const zx::Error& error) {
        loaded_ = true;  // the module may have made its form; unload frees it
        return fail(error.message());
    } catch (const std::exception& error) {
        loaded_ = true;
        return fail(QString::fromUtf8(error.what()));
    }
    loaded_ = true;
    if (!form) {
        return fail(QStringLiteral("El módulo no devolvió su ventana"));
    }
    form_ = form;
    form->setParent(frame_);
    form->setGeometry(frame_->rect());
    // Has an effect here because loaded_ is already true; before that passSize() does nothing.
    passSize();
    form->show();
    statusBar()->showMessage(zx::application().title());
    return true;
}

void HostWindow::closeModule() {
    if (!loaded_) {
        return;
    }
    // Cleared before the unload, so a nested or later call returns at the test above and the
    // module is unloaded once per load.
    loaded_ = false;
    // Dropped first so that moduleForm() does not hand out a form that is being unloaded.
    form_.clear();
    host_->unload();
}

void HostWindow::passSize() {
    if (loaded_) {
        // Height goes first, then width: a frame 600 wide and 400 high is passed as 418, 602.
        host_->resize(frame_->height() + 18, frame_->width() + 2);
    }
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_ && event->type() == QEvent::Resize) {
        passSize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // Unloads while the window still exists, with errors going to the application's guard. The
    // destructor then finds loaded_ false and does nothing.
    zx::application().guard([this] { closeModule(); });
    event->accept();
}
