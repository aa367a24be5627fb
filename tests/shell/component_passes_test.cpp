// The glyph and connection passes over the components a form owns.
#include <gtest/gtest.h>

#include "platform/runtime/application.h"
#include "shell/base_report_form.h"
#include "shell/session.h"

namespace {

// The using-declarations make both passes callable from the tests, which otherwise reach them only
// through the form. The extra components give each pass several classes to sort out, next to those
// the base form builds for itself.
class PassesForm : public TfrmFormaReporte {
  public:
    PassesForm() {
        // The base constructor has already run here, so ScBFrm exists and can be handed to every
        // added component.
        secondNotes = new zx::TWNotas(ScBFrm, QStringLiteral("NotasOtras"));
        secondQbe = new zx::TWSDBQbe(ScBFrm, QStringLiteral("DBQbe2"));
        calendar = new zx::TWsFecha(ScBFrm, QStringLiteral("WsFecha1"));
        // The calendar starts at 22 by 22, so the 28 by 28 expected later can only come from the
        // glyph pass.
        calendar->resize(22, 22);
        query = new zx::TWPQuery(ScBFrm, QStringLiteral("WPQuery1"));
        field = new zx::TWPField(ScBFrm, QStringLiteral("WPField1"));
        level = new zx::TWNivel(ScBFrm, QStringLiteral("WNivel1"));
        division = new zx::TWsDivPol(ScBFrm, QStringLiteral("WsDivPol1"));
        hour = new zx::TWsHora(ScBFrm, QStringLiteral("WsHora1"));
        bare = new zx::TWNavegador(ScBFrm, QStringLiteral("Navegador1"));
        hinted = new zx::TWNavegador(ScBFrm, QStringLiteral("Navegador2"));
        // Set before the pass runs. A navigator that already has hints must keep them, while the
        // bare one gets the standard list.
        hinted->setHints({QStringLiteral("propia")});
    }
    using TfrmFormaReporte::ConectarComponentes;
    using TfrmFormaReporte::PersonalizarComponentes;

    zx::TWNotas* secondNotes;
    zx::TWSDBQbe* secondQbe;
    zx::TWsFecha* calendar;
    zx::TWPQuery* query;
    zx::TWPField* field;
    zx::TWNivel* level;
    zx::TWsDivPol* division;
    zx::TWsHora* hour;
    zx::TWNavegador* bare;
    zx::TWNavegador* hinted;
};

// Runs the pass once and compares every added button with a table, then looks at the controls the
// pass must leave alone and at the two navigators.
TEST(ComponentPassesTest, GlyphPassGivesGlyphsSizesAndHintHandlersByClass) {
    PassesForm form;
    form.PersonalizarComponentes();
    const struct {
        zx::TSpeedButton* button;
        // True for the classes that must end up with both hover handlers: notes, query by example,
        // query and field buttons.
        bool hints;
    } cases[] = {
        {form.secondNotes, true}, {form.secondQbe, true}, {form.calendar, false},
        {form.query, true},       {form.field, true},     {form.level, false},
        {form.division, false},   {form.hour, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->size(), QSize(28, 28));
        EXPECT_EQ(c.button->numGlyphs(), 2);
        EXPECT_FALSE(c.button->glyph().isNull());
        // Compared for equality rather than just for presence, so a handler given to the calendar,
        // level, division or hour button fails the test too.
        EXPECT_EQ(bool(c.button->OnMouseEnter), c.hints);
        EXPECT_EQ(bool(c.button->OnMouseLeave), c.hints);
    }
    // The form's own notes button and DBQbe1 keep what the definition gave.
    EXPECT_EQ(form.DBQbe1->size(), QSize(86, 28));
    EXPECT_EQ(form.NotasVarsil->size(), QSize(28, 28));

    // The bare navigator had no list of its own and now equals BtnHintOpcion(), while the hinted
    // one still holds its single text.
    EXPECT_EQ(form.bare->hints(), zx::TWNavegador::BtnHintOpcion());
    EXPECT_EQ(form.hinted->hints(), QStringList{QStringLiteral("propia")});
    EXPECT_EQ(form.bare->height(), 28);
    // A navigator gets its hover handlers on its inner buttons, so each of them is checked.
    for (zx::TNavButton* button : form.bare->buttons()) {
        EXPECT_TRUE(bool(button->OnMouseEnter));
    }
}

// Follows the hint panel through three states: a control with a hint, a control without one, and
// the mouse leaving.
TEST(ComponentPassesTest, HoverOnABoundControlShowsItsHintAndLeavingRestoresTheLine) {
    PassesForm form;
    form.PersonalizarComponentes();
    form.query->setToolTip(QStringLiteral("Consultas guardadas"));
    // The handler is called directly, with no mouse event. The control passed as argument is the
    // one whose tool tip ends up in PnlHint.
    form.query->OnMouseEnter(form.query);
    EXPECT_EQ(form.PnlHint->caption(), QStringLiteral("Consultas guardadas"));
    form.field->OnMouseEnter(form.field);  // no hint: the panel stays
    EXPECT_EQ(form.PnlHint->caption(), QStringLiteral("Consultas guardadas"));
    // Leaving puts the fixed line back even though this control had no hint to show, so the panel
    // does not keep the query's text.
    form.field->OnMouseLeave(form.field);
    EXPECT_EQ(form.PnlHint->caption(), TfrmFormaReporte::fixedHintLine());
}

// The form is built before the session values are set, so the expected texts have to be picked up
// when the pass runs and not in a constructor.
TEST(ComponentPassesTest, ConnectionPassHandsOverTheConnectionAndSessionValues) {
    PassesForm form;
    gStNomProg = QStringLiteral("WNmPlinz");
    gStCodUsua = QStringLiteral("CLERK");
    zx::application().setTitle(QStringLiteral("Desprendible de Nómina"));
    form.ConectarComponentes();
    EXPECT_EQ(form.query->servidor(), form.DCOMCnction);
    EXPECT_EQ(form.query->Modulo, QStringLiteral("WNmPlinz"));
    EXPECT_EQ(form.query->Usuario, QStringLiteral("CLERK"));
    EXPECT_EQ(form.field->servidor(), form.DCOMCnction);
    // One notes button belongs to the base form and the other was added by the test. Both must get
    // the same values, so the pass cannot rely on a single component name.
    for (zx::TWNotas* notes : {form.NotasVarsil, form.secondNotes}) {
        SCOPED_TRACE(notes->objectName().toStdString());
        EXPECT_EQ(notes->servidor(), form.DCOMCnction);
        EXPECT_EQ(notes->Usuario, QStringLiteral("CLERK"));
        // The running class is PassesForm, yet Forma still holds the base form's name.
        EXPECT_EQ(notes->Forma, QStringLiteral("frmFormaReporte"));
        // The tool tip is the word Notas followed by the application title set above.
        EXPECT_EQ(notes->toolTip(), QStringLiteral("Notas Desprendible de Nómina"));
    }
}

// Other code can look components up by name, so names, menu order, hidden buttons and some
// geometry are pinned to exact values.
TEST(BaseFormTest, ComponentsCarryTheirNamesAndTheMenusTheirOrder) {
    TfrmFormaReporte form;
    for (const char* name :
         {"DtsFrm",      "MnPrincipal",    "ColorGrilla",       "PpMGrilla",     "Exportar",
          "QryGnUempr",  "DCOMCnction",    "ApplicationEvents", "PnlFrmPrncpal", "Panel2",
          "ScBFrm",      "Label1",         "PnlOkCancel",       "DBQbe1",        "BitBtnImprimir",
          "BitBtnAyuda", "BitBtnPrelimin", "BitBtnCancelar",    "EdtTitulo",     "DBGFrm",
          "PnlStatus",   "PnlHint",        "pnlEmpresa",        "dbtEmpresa",    "pnlUsuario",
          "pnlPrograma", "pnlMotor",       "DtsGnEmpre",        "CdsGnEmpre",    "GridPanel1",
          "PnlMenu",     "NotasVarsil",    "cmbEmpresa",        "PnlVarsiL",     "ImgVarsil"}) {
        SCOPED_TRACE(name);
        // findChild searches the whole tree below the form, so a component nested inside panels is
        // found as well.
        EXPECT_NE(form.findChild<QObject*>(QString::fromLatin1(name)), nullptr);
    }
    // Despite its name, the lambda collects object names, not visible captions, in the order the
    // actions were added.
    const auto captions = [](const QList<QAction*>& actions) {
        QStringList texts;
        for (QAction* action : actions) {
            texts << action->objectName();
        }
        return texts;
    };
    EXPECT_EQ(captions(form.MnPrincipal->actions()),
              (QStringList{"Archivo1", "Exportar1", "Vacio01", "InfoBde"}));
    EXPECT_EQ(captions(form.Archivo1->actions()),
              (QStringList{"PresentacinPreliminar1", "PrepararPgina1", "Imprimir1"}));
    EXPECT_EQ(captions(form.Exportar1->actions()), (QStringList{"Texto1", "Dbase1", "Paradox1"}));
    EXPECT_EQ(captions(form.PpMGrilla->actions()),
              (QStringList{"ColorFoco1", "DesactivarColores1", "ColoresDefault1", "ColorFilaA1",
                           "ColorFilaB1"}));
    // The caption is 64 blanks, which keeps a gap between Exportar1 and InfoBde.
    EXPECT_EQ(form.Vacio01->text(), QString(64, QLatin1Char(' ')));
    // The form is never shown here, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the button would appear once the form does.
    EXPECT_FALSE(form.BitBtnAyuda->isVisibleTo(&form));
    EXPECT_FALSE(form.BitBtnCancelar->isVisibleTo(&form));
    EXPECT_EQ(form.DBGFrm->geometry(), QRect(26, 64, 617, 217));
    EXPECT_EQ(form.PnlOkCancel->geometry(), QRect(170, 294, 327, 43));
    EXPECT_EQ(form.pnlMotor->geometry(), QRect(655, 3, 10, 17));
    // The dataset finds its provider by name, so this text has to match the DtsGnEmpre component.
    EXPECT_EQ(form.CdsGnEmpre->providerName(), QStringLiteral("DtsGnEmpre"));
    EXPECT_EQ(form.CdsGnEmpre->fieldCount(), 6);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.size(), QSize(789, 450));
}

TEST(BaseFormTest, EmbeddedFormFillsItsParent) {
    QWidget parent;
    parent.resize(900, 600);
    // Allocated on the heap because setParent() hands it to the parent widget, which deletes it at
    // the end of the test.
    TfrmFormaReporte* form = new TfrmFormaReporte;
    form->setParent(&parent);
    parent.show();
    // By the time the parent has been shown, the child covers it completely. The resize below
    // proves that it also follows later changes.
    EXPECT_EQ(form->geometry(), parent.rect());
    parent.resize(640, 480);
    EXPECT_EQ(form->size(), QSize(640, 480));
    // The height comes first and both values shrink: 400 - 18 gives a height of 382 and 500 - 2 a
    // width of 498.
    form->CambiarTamano(400, 500);
    EXPECT_EQ(form->size(), QSize(498, 382));
}

}  // namespace
