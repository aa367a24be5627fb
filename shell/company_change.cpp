// Company change, status hints, the notes glyph and the two component passes.
#include "platform/runtime/application.h"
#include "platform/runtime/format_settings.h"
#include "shell/base_report_form.h"
#include "shell/bitmap_resources.h"

// Carries the combo's choice to the session code, the application tag, the server, the QBE button
// and the company record, in that order. An exception from the server call leaves the old company
// record open, although the session code and the tag already hold the new company.
void TfrmFormaReporte::cmbEmpresaChange(QObject*) {
    auto& app = zx::application();
    gStCodEmpr = cmbEmpresa->selectedCode();
    // The server call and the query parameter below read the number back from the tag, so it has
    // to be set first.
    app.setTag(zx::textToInt(gStCodEmpr));
    // The call gets one argument, which is itself a list holding the company number; hence the
    // nested lists.
    QList<zx::Value> args{zx::Value(QList<zx::Value>{zx::Value(qint32(app.tag()))})};
    DCOMCnction->callAppServer(QStringLiteral("AsignaEmpresa"), args);
    DBQbe1->Empresa = cmbEmpresa->selectedCode();
    // The condition is false for each row, so a query extended with it selects nothing.
    DBQbe1->Wquery(QStringLiteral(" AND 1=0 "));
    // Closed before the parameter changes, so that open runs the query for the new company. The
    // parameter is a 16-bit number: codes up to 32767 pass unchanged.
    CdsGnEmpre->close();
    CdsGnEmpre->paramByName(QStringLiteral("PSM_COD_EMPR")).setAsSmallInt(qint16(app.tag()));
    CdsGnEmpre->open();
    // The button face colour stands for the menu's own company, the info colour for a different
    // one, so the user sees when the two differ.
    ColorearPaneles(gStCodEmpr == gStCodEmprMenu ? zx::clBtnFace : zx::clInfoBk);
}

void TfrmFormaReporte::ColorearPaneles(zx::TColor color) {
    // pnlMotor is not in the list and keeps its colour when the company changes.
    for (zx::TPanel* panel : {PnlHint, pnlUsuario, pnlPrograma, pnlEmpresa}) {
        panel->setColor(color);
    }
}

// Where no control has a hint the line rests on its fixed text.
void TfrmFormaReporte::MostrarAyuda() {
    const QString hint = zx::application().hint();
    PnlHint->setCaption(hint.isEmpty() ? fixedHintLine() : hint);
}

void TfrmFormaReporte::ObjectMouseEnter(QObject* Sender) {
    if (Sender && Sender->isWidgetType()) {
        MostrarHintControl(Sender);
    }
}

void TfrmFormaReporte::MostrarHintControl(QObject* object) {
    auto* control = qobject_cast<QWidget*>(object);
    // A control without a tooltip leaves the line as it is instead of blanking it.
    if (control && !control->toolTip().isEmpty()) {
        PnlHint->setCaption(control->toolTip());
    }
}

void TfrmFormaReporte::ObjectMouseLeave(QObject*) {
    RestaurarPnlHint();
}

void TfrmFormaReporte::RestaurarPnlHint() {
    PnlHint->setCaption(fixedHintLine());
}

void TfrmFormaReporte::NotasVarsilClick(QObject*) {
    ActualizarIconoNotas();
}

void TfrmFormaReporte::ActualizarIconoNotas() {
    // Asks for the notes afresh on each call, so the icon follows notes added or removed since the
    // last one. NOTASB is the sheet with writing on it.
    NotasVarsil->setGlyph(LoadBitmapResource(
        NotasVarsil->ExistenNotas() ? QStringLiteral("NOTASB") : QStringLiteral("NOTAS")));
    NotasVarsil->update();
}

// Gives the suite's buttons their glyph, size and hover handlers by class. The search covers
// children at every depth, but only those that exist when it runs, so derived forms must have
// created their controls before.
void TfrmFormaReporte::PersonalizarComponentes() {
    const auto enter = [this](QObject* sender) { ObjectMouseEnter(sender); };
    const auto leave = [this](QObject* sender) { ObjectMouseLeave(sender); };
    const auto giveGlyph = [](zx::TSpeedButton* button, const QString& resource) {
        // Must match the pixmap, which holds the up and disabled glyphs side by side; 28 pixels
        // leave a margin of 4 around a 20-pixel glyph.
        button->setNumGlyphs(2);
        button->setGlyph(LoadBitmapResource(resource));
        button->resize(28, 28);
    };
    // Captures enter and leave by reference, so this helper must not be kept beyond the method.
    const auto giveHints = [&](zx::HoverEvents* control) {
        control->OnMouseEnter = enter;
        control->OnMouseLeave = leave;
    };
    for (QObject* component : findChildren<QObject*>()) {
        if (auto* field = qobject_cast<zx::TWPField*>(component)) {
            giveGlyph(field, QStringLiteral("WPFIELD"));
            giveHints(field);
        }
        // The form's own notes button is left out because ActualizarIconoNotas chooses its glyph
        // by whether notes exist.
        if (auto* notas = qobject_cast<zx::TWNotas*>(component);
            notas && notas->objectName() != QLatin1String("NotasVarsil")) {
            giveGlyph(notas, QStringLiteral("NOTAS"));
            giveHints(notas);
        }
        if (auto* fecha = qobject_cast<zx::TWsFecha*>(component)) {
            giveGlyph(fecha, QStringLiteral("Fecha"));
        }
        if (auto* query = qobject_cast<zx::TWPQuery*>(component)) {
            giveGlyph(query, QStringLiteral("WPQUERY"));
            giveHints(query);
        }
        if (auto* divpol = qobject_cast<zx::TWsDivPol*>(component)) {
            giveGlyph(divpol, QStringLiteral("WsDivPol"));
        }
        if (auto* hora = qobject_cast<zx::TWsHora*>(component)) {
            giveGlyph(hora, QStringLiteral("WsHora"));
        }
        if (auto* qbe = qobject_cast<zx::TWSDBQbe*>(component); qbe && qbe != DBQbe1) {
            giveGlyph(qbe, QStringLiteral("QBE"));
            giveHints(qbe);
        }
        if (auto* nivel = qobject_cast<zx::TWNivel*>(component)) {
            giveGlyph(nivel, QStringLiteral("WNivel"));
        }
        if (auto* navegador = qobject_cast<zx::TWNavegador*>(component)) {
            navegador->setFixedHeight(28);
            // Hints already set on the navigator are kept; the standard ones only fill an empty
            // list.
            if (navegador->hints().isEmpty()) {
                navegador->setHints(zx::TWNavegador::BtnHintOpcion());
            }
            for (QObject* child : navegador->children()) {
                if (auto* button = qobject_cast<zx::TNavButton*>(child)) {
                    giveHints(button);
                }
            }
        }
    }
}

// Hands the connection and session names to the components that query the server. gStNomProg,
// gStCodUsua and the application title are read once here, so they must be filled in before.
// Unlike the glyph pass, this one includes NotasVarsil.
void TfrmFormaReporte::ConectarComponentes() {
    for (QObject* component : findChildren<QObject*>()) {
        if (auto* field = qobject_cast<zx::TWPField*>(component)) {
            field->SetServidor(DCOMCnction);
        }
        if (auto* query = qobject_cast<zx::TWPQuery*>(component)) {
            query->SetServidor(DCOMCnction);
            query->Modulo = gStNomProg;
            query->Usuario = gStCodUsua;
        }
        if (auto* notas = qobject_cast<zx::TWNotas*>(component)) {
            notas->SetServidor(DCOMCnction);
            notas->Usuario = gStCodUsua;
            // This is the form's objectName, not the button's, so the notes buttons of one form
            // share the same value.
            notas->Forma = objectName();
            notas->setToolTip(QStringLiteral("Notas ") + zx::application().title());
        }
    }
}
