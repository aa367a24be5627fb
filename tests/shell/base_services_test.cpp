// The base form's grid colours, its closing and the cancel button.
#include <QColor>
#include <QFileInfo>

#include "platform/components/colors.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/ini_file.h"
#include "tests/shell/services_fixture.h"
#include "tests/support/remote_session.h"

namespace {

using zx::test::Backend;

const QString kQuestion =
    QStringLiteral("Desea Guardar La Nueva Configuración de Colores de La Grilla");

// Opens no server session, unlike FormCloseTest; the last test of the file builds on that.
class GridColorsTest : public ServicesFixture {};

TEST_F(GridColorsTest, APickedColourGoesToTheSendersColourAndMarksAChange) {
    const struct {
        const char* item;
        QColor picked;  // empty: the dialog is cancelled
        // TColor keeps red in the low byte and blue in the high one, so red 0x11, green 0x22 and
        // blue 0x33 are expected as 0x332211.
        zx::TColor foco, filaA, filaB;
        bool changed;
    } cases[] = {
        {"ColorFoco1", QColor(0x11, 0x22, 0x33), 0x332211, zx::clWhite, zx::clWhite, true},
        {"ColorFilaA1", QColor(Qt::red), zx::clBlue, zx::clRed, zx::clWhite, true},
        {"ColorFilaB1", QColor(Qt::yellow), zx::clBlue, zx::clWhite, zx::clYellow, true},
        {"ColorFoco1", QColor(), zx::clBlue, zx::clWhite, zx::clWhite, false},
        {"ColorFilaB1", QColor(), zx::clBlue, zx::clWhite, zx::clWhite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Each row starts from a new form, because the columns a pick does not touch expect the
        // initial blue focus and white rows.
        form = std::make_unique<TfrmFormaReporte>();
        // The flag lives outside the form, so replacing the form is not relied on to clear it.
        gBoColoresCambiados = false;
        dialogs->colorAnswers = {c.picked.isValid() ? std::optional<QColor>(c.picked)
                                                    : std::nullopt};
        QAction* item = form->findChild<QAction*>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        // The handlers are called directly with the item as sender, so the row tests what a
        // handler does with its sender and not the menu's wiring.
        if (item == form->ColorFoco1) {
            form->ColorFoco1Click(item);
        } else if (item == form->ColorFilaA1) {
            form->ColorFilaA1Click(item);
        } else {
            form->ColorFilaB1Click(item);
        }
        ASSERT_EQ(dialogs->shown.last().kind, QStringLiteral("color"));
        EXPECT_EQ(form->DBGFrm->colorFoco(), c.foco);
        EXPECT_EQ(form->DBGFrm->colorFilaA(), c.filaA);
        EXPECT_EQ(form->DBGFrm->colorFilaB(), c.filaB);
        EXPECT_EQ(gBoColoresCambiados, c.changed);
    }
}

// Starts from true because cancelling must leave the flag alone, not write false: a cleared flag
// would let the form close without asking to save the earlier pick.
TEST_F(GridColorsTest, CancellingLeavesAnEarlierChangeMarked) {
    gBoColoresCambiados = true;
    form->CustomColor(form->ColorFilaA1);  // no colour queued: cancelled
    EXPECT_TRUE(gBoColoresCambiados);
}

TEST_F(GridColorsTest, DefaultsAndSwitchingOffCountAsChanges) {
    form->DBGFrm->EstablecerColores(false, QLatin1Char('A'), zx::Value(int(zx::clRed)));
    form->DesactivarColores1Click(form->DesactivarColores1);
    EXPECT_FALSE(form->DBGFrm->coloresActivos());
    EXPECT_TRUE(gBoColoresCambiados);

    // Cleared between the two halves, so the second true can only come from the return to the
    // defaults.
    gBoColoresCambiados = false;
    form->ColoresDefault1Click(form->ColoresDefault1);
    EXPECT_TRUE(form->DBGFrm->coloresActivos());
    EXPECT_EQ(form->DBGFrm->colorFilaA(), zx::TVarsilDBgrid::kDefaultFilaA);
    EXPECT_EQ(form->DBGFrm->colorFilaB(), zx::TVarsilDBgrid::kDefaultFilaB);
    EXPECT_EQ(form->DBGFrm->colorFoco(), zx::TVarsilDBgrid::kDefaultFoco);
    EXPECT_TRUE(gBoColoresCambiados);
    // Neither command asks anything; the question about saving belongs to the closing.
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(GridColorsTest, SizeLimitsFollowTheHost) {
    const struct {
        // The limits are the host's size less 18 in height and 2 in width: 600 by 800 gives 582 by
        // 798. A remainder of 0 means no limit, which is why 18 by 2 gives QWIDGETSIZE_MAX while
        // 19 by 3 gives 1 by 1.
        int alto, ancho;
        int maxHeight, maxWidth;
    } cases[] = {
        {600, 800, 582, 798},
        {18, 2, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX},
        {19, 3, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alto << "x" << c.ancho);
        form->CambiarTamano(c.alto, c.ancho);
        EXPECT_EQ(form->maximumHeight(), c.maxHeight);
        EXPECT_EQ(form->maximumWidth(), c.maxWidth);
    }
    form->CambiarTamano(600, 800);
    // Changes the height alone: 18 lifts that limit, and the width keeps the 798 of the call
    // before.
    form->CambiarAltura(18);
    EXPECT_EQ(form->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(form->maximumWidth(), 798);
}

// Closing against the real server: ActualizarSalidas ends the session, so a
// later call is refused.
class FormCloseTest : public ServicesFixture {
  protected:
    // The base SetUp comes first, since it provides the form whose connection is logged in here.
    void SetUp() override {
        ServicesFixture::SetUp();
        zx::test::DemoServer* server = zx::test::sharedServerOrSkip(Backend::SQLite);
        ASSERT_NE(server, nullptr);
        zx::test::openClerkSession(*form->DCOMCnction, server->address());
    }

    // Judges by the effect: AsignaEmpresa needs a session, so it goes through until the exit has
    // ended that session. Any exception counts as told, so the answer means something only after
    // SetUp has logged in.
    bool serverWasTold() {
        QList<zx::Value> args{zx::Value(QList<zx::Value>{zx::Value(1)})};
        try {
            form->DCOMCnction->callAppServer(QStringLiteral("AsignaEmpresa"), args);
            return false;
        } catch (const std::exception&) {
            return true;
        }
    }

    // Present before each close, to show that a save keeps foreign sections and that closing
    // without one leaves the file byte for byte as it was.
    const QByteArray otherSections = "[MONTO]\r\nUnidad=PESO\r\n";
};

TEST_F(FormCloseTest, TheAnswerDecidesTheSaveAndTheServerIsToldEitherWay) {
    const struct {
        const char* name;
        bool changed;
        unsigned answer;
        bool asked;
        bool saved;
    } cases[] = {
        {"unchanged", false, zx::ButtonYes, false, false},
        {"changed, yes", true, zx::ButtonYes, true, true},
        {"changed, no", true, zx::ButtonNo, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row ends its session, so the next needs a new form and login. Tearing down before
        // setting up keeps the calls paired with the SetUp and TearDown that gtest itself makes
        // around the test.
        TearDown();
        SetUp();
        writeAll(versionPath("textos.ini"), otherSections);
        gBoColoresCambiados = c.changed;
        // One colour without a name and one with: the save writes the first as $00123456 and the
        // second as clBtnFace. The focus colour is not set and is still saved, as clBlue.
        form->DBGFrm->EstablecerColores(false, QLatin1Char('A'), zx::Value(0x123456));
        form->DBGFrm->EstablecerColores(false, QLatin1Char('B'), zx::Value(int(zx::clBtnFace)));
        dialogs->answers = {c.answer};
        // FormClose must hand back the action it was given. Free is tried here and Hide in the
        // last test, so a fixed value could not pass both.
        TfrmFormaReporte::CloseAction action = TfrmFormaReporte::CloseAction::Free;
        form->FormClose(form.get(), action);

        EXPECT_EQ(action, TfrmFormaReporte::CloseAction::Free);
        // Stops here on a wrong count, since the first entry is read next.
        ASSERT_EQ(dialogs->shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(dialogs->shown[0].text, kQuestion);
            EXPECT_EQ(dialogs->shown[0].buttons, unsigned(zx::ButtonYes | zx::ButtonNo));
        }
        zx::IniFile ini(versionPath("textos.ini"));
        EXPECT_EQ(ini.readString("MONTO", "Unidad", {}), QStringLiteral("PESO"));
        if (c.saved) {
            EXPECT_EQ(ini.keys("GRILLA"), (QStringList{"ColorFilaA", "ColorFilaB", "ColorFoco"}));
            EXPECT_EQ(ini.readString("GRILLA", "ColorFilaA", {}), QStringLiteral("$00123456"));
            EXPECT_EQ(ini.readString("GRILLA", "ColorFilaB", {}), QStringLiteral("clBtnFace"));
            EXPECT_EQ(ini.readString("GRILLA", "ColorFoco", {}), QStringLiteral("clBlue"));
        } else {
            EXPECT_EQ(readAll(versionPath("textos.ini")), otherSections);
        }
        EXPECT_TRUE(serverWasTold());
    }
}

TEST_F(FormCloseTest, AFailedSaveStopsTheCloseAndLeavesTheFormClosable) {
    // Without its folder the file cannot be written, and the save must not create the folder
    // again.
    ASSERT_TRUE(QDir(root.filePath("Version")).removeRecursively());
    gBoColoresCambiados = true;
    dialogs->answers = {zx::ButtonYes};
    form->show();
    EXPECT_THROW(form->Close(), zx::Error);
    EXPECT_FALSE(QFileInfo::exists(root.filePath("Version")));
    EXPECT_TRUE(form->isVisible());
    // The session is still valid, so the save comes before the exit is reported; in the other
    // order the form would stay open without a usable session.
    EXPECT_FALSE(serverWasTold());

    // Answering no skips the save, so the missing folder no longer stands in the way.
    dialogs->answers = {zx::ButtonNo};
    EXPECT_NO_THROW(form->Close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(serverWasTold());
}

TEST_F(FormCloseTest, TheCancelButtonClosesTheForm) {
    form->show();
    form->BitBtnCancelar->Click();
    EXPECT_FALSE(form->isVisible());
    // Shows that the button goes through the whole closing and does not merely hide the window.
    EXPECT_TRUE(serverWasTold());
}

// Reporting the exit fails here for want of a session, and that failure must stay silent: no
// exception, no dialog and the action unchanged.
TEST_F(GridColorsTest, AnUnreachableServerDoesNotHoldTheCloseBack) {
    TfrmFormaReporte::CloseAction action = TfrmFormaReporte::CloseAction::Hide;
    EXPECT_NO_THROW(form->FormClose(form.get(), action));
    EXPECT_EQ(action, TfrmFormaReporte::CloseAction::Hide);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

}  // namespace
