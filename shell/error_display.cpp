// The application's exception handler and the modal events.
#include <QApplication>
#include <exception>
#include <new>

#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/library_loader.h"
#include "platform/siblings/sibling_abi.h"
#include "shell/base_report_form.h"

namespace {

// The class code the error library shows; empty for out-of-memory, which is
// raised again instead.
QString classCode(const std::exception* error) {
    if (!error) {
        return QStringLiteral("G");
    }
    const auto* own = dynamic_cast<const zx::Error*>(error);
    const zx::ErrorKind kind = own ? own->kind() : zx::ErrorKind::General;
    if (kind == zx::ErrorKind::OutOfResources) {
        return QStringLiteral("R");
    }
    if (kind == zx::ErrorKind::OutOfMemory || dynamic_cast<const std::bad_alloc*>(error)) {
        return {};
    }
    if (kind == zx::ErrorKind::Database) {
        return QStringLiteral("D");
    }
    if (kind == zx::ErrorKind::Conversion) {
        return QStringLiteral("C");
    }
    return QStringLiteral("X");
}

struct CursorReset {
    ~CursorReset() { zx::application().setCursor(zx::Cursor::Default); }
};

}  // namespace

void TfrmFormaReporte::AppException(QObject*, const std::exception* E) {
    CursorReset cursorLast;
    if (gHZxError == 0) {
        gHZxError = quintptr(zx::loadLibrary(QStringLiteral("ZxError.dll")));
    }
    if (gHZxError == 0) {
        throw zx::Error(
            QStringLiteral("No se ha sido posible cargar la librería de Errores: ZxError.dll."));
    }
    auto show = zx::findExportAs<PGnMostrarErrorFunction>(
        reinterpret_cast<zx::LibraryHandle>(gHZxError), "PGnMostrarError");
    if (!show) {
        return;
    }
    const QString code = classCode(E);
    if (code.isEmpty()) {
        throw zx::OutOfMemoryError();
    }
    const zx::ComString title(NotasVarsil->TituloForma);
    const zx::ComString codeText(code);
    show(quintptr(this), title.get(), codeText.get(), 0, E);
}

// Qt takes the focus from a control that is disabled; the form gets it back
// when it is enabled again, as the suite's form keeps its active control.
void TfrmFormaReporte::ApplicationEventsModalBegin(QObject*) {
    QWidget* focused = window()->focusWidget();
    focusBeforeModal_ = focused && isAncestorOf(focused) ? focused : nullptr;
    setEnabled(false);
    for (auto* grid : findChildren<zx::TDBGrid*>()) {
        grid->setEnabled(false);
    }
    zx::application().processMessages();
}

void TfrmFormaReporte::ApplicationEventsModalEnd(QObject*) {
    setEnabled(true);
    for (auto* grid : findChildren<zx::TDBGrid*>()) {
        grid->setEnabled(true);
    }
    if (focusBeforeModal_ && focusBeforeModal_->isEnabled() && !window()->focusWidget()) {
        focusBeforeModal_->setFocus(Qt::ActiveWindowFocusReason);
    }
    focusBeforeModal_ = nullptr;
    zx::application().processMessages();
}
