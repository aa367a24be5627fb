// Company change, status hints and the application events of the loaded
// module's base form.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "tests/shell/module_load.h"

namespace {

using shell::test::kBtnFace;
using shell::test::kInfoBk;
using shell::test::ModuleLoad;
using shell::test::sessionText;

// Starts each test with the module loaded for CLERK and company 1 current. The combo's entries and
// its Codigos property are parallel lists: the code at an index belongs to the entry at that
// index.
class CompanyChange : public ModuleLoad {
  protected:
    void SetUp() override {
        ModuleLoad::SetUp();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use form
        // and combo without checking them.
        ASSERT_NE(loadAs(QStringLiteral("CLERK")), nullptr);
        combo = child<QComboBox>("cmbEmpresa");
        ASSERT_NE(combo, nullptr);
    }
    // As the user picks an entry.
    void choose(int index) {
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so it
        // is emitted by hand. This also covers picking the current entry again.
        emit combo->activated(index);
    }
    QComboBox* combo = nullptr;
};

TEST_F(CompanyChange, AnotherCompanyPaintsThePanelsAndBackRestoresThem) {
    const struct {
        int index;
        int tag;
        qint32 color;
    } steps[] = {{1, 2, kInfoBk}, {0, 1, kBtnFace}, {0, 1, kBtnFace}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        choose(step.index);
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(" | ").toStdString();
        EXPECT_EQ(zx::application().tag(), step.tag);
        EXPECT_EQ(sessionText("gStCodEmpr"), QString::number(step.tag));
        for (const char* panel : {"PnlHint", "pnlUsuario", "pnlPrograma", "pnlEmpresa"}) {
            SCOPED_TRACE(panel);
            EXPECT_EQ(panelColor(panel), step.color);
        }
        // The engine panel takes no part: it must not turn kInfoBk when the other four do.
        EXPECT_NE(panelColor("pnlMotor"), step.color == kInfoBk ? kInfoBk : qint32(0x123456));
        auto* qbe = child<QWidget>("DBQbe1");
        EXPECT_EQ(qbe->property("Empresa").toString(), QString::number(step.tag));
    }
}

TEST_F(CompanyChange, ACodeThatIsNoIntegerIsShownAsAConversionError) {
    QStringList codes = combo->property("Codigos").toStringList();
    // Code and entry are both appended, so that they share index 2.
    codes << QStringLiteral("x9");
    combo->setProperty("Codigos", codes);
    combo->addItem(QStringLiteral("Sin número"));
    choose(2);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.at(0).text,
              QStringLiteral("Error de conversión:\n'x9' is not a valid integer value"));
    EXPECT_EQ(dialogs->shown.at(0).caption, QStringLiteral("Desprendible de Nómina"));
    // The code text changed before the conversion failed; the tag did not.
    EXPECT_EQ(sessionText("gStCodEmpr"), QStringLiteral("x9"));
    EXPECT_EQ(zx::application().tag(), 1);
}

// Shows the order of a change: the tag is set, then the server is asked, and only then does DBQbe1
// get the company. A refusal in between leaves the tag at 9 and DBQbe1 at 1.
TEST_F(CompanyChange, ACompanyTheServerRefusesStopsAfterTheTagChanged) {
    QStringList codes = combo->property("Codigos").toStringList();
    codes << QStringLiteral("9");
    combo->setProperty("Codigos", codes);
    combo->addItem(QStringLiteral("Ajena"));
    choose(2);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("empresa 9")))
        << dialogs->shown.at(0).text.toStdString();
    EXPECT_EQ(zx::application().tag(), 9);
    EXPECT_EQ(child<QWidget>("DBQbe1")->property("Empresa").toString(), QStringLiteral("1"));
}

TEST_F(CompanyChange, ApplicationHintsAndControlHintsShareThePanel) {
    zx::application().setHint(QStringLiteral("Una ayuda de la aplicación"));
    EXPECT_EQ(panelCaption("PnlHint"), QStringLiteral("Una ayuda de la aplicación"));
    const QString fixed = QStringLiteral("VarsiL - Sistema de Recursos Humanos");
    auto* print = child<QWidget>("BitBtnImprimir");
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers at once, so the panel can be read on the next line without a real mouse
    // or event loop.
    QApplication::sendEvent(print, &enter);
    EXPECT_EQ(panelCaption("PnlHint"), QStringLiteral("Imprimir"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(print, &leave);
    // Leaving the control brings the fixed text, not the application hint shown before.
    EXPECT_EQ(panelCaption("PnlHint"), fixed);
}

TEST_F(CompanyChange, AModalWindowDisablesTheFormAndItsGrid) {
    auto* grid = child<QWidget>("DBGFrm");
    zx::application().beginModal();
    EXPECT_FALSE(form->isEnabled());
    EXPECT_FALSE(grid->isEnabled());
    // Each beginModal needs its endModal, as the application object is shared beyond this form.
    zx::application().endModal();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(grid->isEnabled());
}

TEST_F(CompanyChange, TabAndShiftTabMoveBetweenTheDateEdits) {
    QWidget host;
    // The form is tested as a child of another window, which must be exposed and active before
    // focus can move.
    form->setParent(&host);
    host.resize(800, 500);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    host.activateWindow();
    QApplication::setActiveWindow(&host);
    auto* start = child<QLineEdit>("EdtFechaInicial");
    auto* end = child<QLineEdit>("EdtFechaFinal");
    ASSERT_TRUE(start && end);
    end->setFocus();
    // The two edits form a ring: Tab on the final date wraps round to the initial one, and
    // Shift+Tab, which Qt reports as Key_Backtab, goes back.
    QTest::keyClick(end, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), start);
    QTest::keyClick(start, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), end);

    // A widget deletes its children, so the form is taken out before host goes out of scope.
    form->setParent(nullptr);
}

}  // namespace
