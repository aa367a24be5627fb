// Help, the about box, the report preview hook and the remote function call.
#include <QFileInfo>
#include <memory>

#include "platform/components/about_box.h"
#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/suite_paths.h"
#include "shell/base_report_form.h"
#include "shell/help_viewer.h"
#include "shell/report_component.h"

namespace {

const QString kHelpIni = QStringLiteral("c:\\Varsil\\Version\\help.ini");

// The module has no main form of its own whose help context it could ask
// for, so help opens at the file's first context.
constexpr int kMainFormHelpContext = 0;

}  // namespace

void TfrmFormaReporte::BitBtnAyudaClick(QObject*) {
    const QString area = gStNomProg.mid(1, 2).toUpper();
    const QString path = zx::mapSuitePath(kHelpIni);
    if (!QFileInfo(path).isFile()) {
        zx::dialogs().messageBox(
            QStringLiteral("Archivo c:\\Varsil\\Version\\help.ini\rNo Existe en el Disco Duro!!"),
            {}, zx::MessageIcon::Information, zx::ButtonOk);
        zx::application().setCursor(zx::Cursor::Default);
        return;
    }
    const QString file = zx::IniFile(path).readString(QStringLiteral("AYUDAS"), area, QString());
    if (file.isEmpty()) {
        zx::dialogs().messageBox(
            QStringLiteral("No Existe Seccion en Archivo c:\\Varsil\\Version\\help.ini\r"
                           "Para Modulo ") +
                area,
            {}, zx::MessageIcon::Information, zx::ButtonOk);
        zx::application().setCursor(zx::Cursor::Default);
        return;
    }
    setApplicationHelpFile(file);
    showHelpContext(kMainFormHelpContext);
}

void TfrmFormaReporte::ImgVarsiLClick(QObject*) {
    struct ResetCursor {
        ~ResetCursor() { zx::application().setCursor(zx::Cursor::Default); }
    } resetCursor;
    // Freed when this returns, also on failure, before the error is shown.
    std::unique_ptr<zx::TFrmGnAcerc> box = std::make_unique<zx::TFrmGnAcerc>(this);
    zx::FrmGnAcerc = box.get();
    box->PGn_Acercade(NotasVarsil->TituloForma, gStNomProg, gStCliDate, gStCliVersion, gStSvrDate,
                      gStSvrVersion);
    box->ShowModal();
}

void TfrmFormaReporte::QvAsignarRptPreview(const QList<QObject*>& Componentes) {
    for (QObject* component : Componentes) {
        if (!component) {
            continue;
        }
        for (QObject* owned : component->children()) {
            if (auto* report = qobject_cast<TfrxReport*>(owned)) {
                report->OnPreview = [this](QObject* sender) { QvRptPreview(sender); };
            }
        }
    }
}

void TfrmFormaReporte::QvRptPreview(QObject* Sender) {
    auto* report = qobject_cast<TfrxReport*>(Sender);
    if (!report || !report->PreviewForm()) {
        return;
    }
    QWidget* window = report->PreviewForm();
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(zx::application().title());
}

int TfrmFormaReporte::ExecRemoteFunction(const QString& FunctionName, const zx::Value& pDataIn,
                                         zx::Value& pDataOut, QString& pStError) {
    pDataOut = zx::Value();
    pStError.clear();
    return zx::TFrmCliAncestro::ExecRemoteFunction(DCOMCnction, FunctionName, pDataIn, pDataOut,
                                                   pStError);
}
