/*
 * Drives the progress window through its public calls and reads back its labels, bar and caption.
 * Inicializar sets the texts, clears the cancel flag and shows the window; SetProgressBarPosition,
 * Estado and Siguiente then move the bar and its counter, and Finalizar hides it. The caption is
 * the process title if one is set, else the application title, which the fixture sets before it
 * builds the window. The fixture's scripted dialogs answer the question that Cancelar asks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <cstdlib>
#include <memory>

#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "shell/progress_window.h"

namespace {

class ProgressWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto scripted = std::make_unique<zx::ScriptedDialogs>();
        dialogs = scripted.get();
        previous = zx::setDialogs(std::move(scripted));
        zx::application().setTitle(QStringLiteral("Desprendible de Nómina"));
        window = std::make_unique<TFrmProgress>();
    }
    void TearDown() override {
        // The window is destroyed while the scripted dialogs are still installed; the earlier ones
        // come back after that.
        window.reset();
        zx::setDialogs(std::move(previous));
    }

    zx::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<zx::Dialogs> previous;
    std::unique_ptr<TFrmProgress> window;
};

TEST_F(ProgressWindowTest, StartsWithTheDesignTexts) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Estado de proceso: "));
    EXPECT_EQ(window->lblMensaje->text(), QStringLiteral("lblMensaje"));
    EXPECT_EQ(window->lblSubMensaje->text(), QStringLiteral("lblSubMensaje"));
    EXPECT_EQ(window->LblRelacion->text(), QStringLiteral("LblRelacion"));
    EXPECT_EQ(window->BtnCancel->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(window->ProgressBar1->maximum(), 0);
    EXPECT_EQ(window->size(), QSize(585, 98));
    EXPECT_FALSE(window->gBoCancel);
    EXPECT_FALSE(window->gBoActiveAvi);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProgressWindowTest, InitialisingTrimsTheTitleAndShowsTheWindowUnderTheApplicationTitle) {
    // Raised beforehand, so that the check below shows Inicializar clearing it.
    window->gBoCancel = true;
    window->Inicializar(QStringLiteral("  Generando  \t"), 10);
    EXPECT_EQ(window->lblMensaje->text(), QStringLiteral("Generando"));
    EXPECT_EQ(window->lblSubMensaje->text(), QString());
    // The counter text ends in a blank, which is part of every comparison in these tests.
    EXPECT_EQ(window->LblRelacion->text(), QStringLiteral("0/10 "));
    EXPECT_FALSE(window->gBoCancel);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Desprendible de Nómina"));
    // The caption is borrowed from the application; the window's own process title stays empty.
    EXPECT_EQ(window->TituloProgreso(), QString());
}

// Wherever it was, each show puts the window in the middle of the screen.
TEST_F(ProgressWindowTest, ShowsCentredOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One start is the corner and the other lies near the right edge, so a window that merely kept
    // its place would fail.
    for (const QPoint& before : {QPoint(0, 0), QPoint(screen.width() - 100, 7)}) {
        window->move(before);
        window->Inicializar(QStringLiteral("Generando"), 10);
        // Lets pending move and show events run before the geometry is read.
        QApplication::processEvents();
        const QRect frame = window->frameGeometry();
        // An odd remainder cannot be split evenly: on a screen 800 wide, 585 leaves 215, which
        // gives margins of 107 and 108. Hence the tolerance of 1.
        EXPECT_LE(std::abs((frame.left() - screen.left()) - (screen.right() - frame.right())), 1);
        EXPECT_LE(std::abs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())), 1);
        EXPECT_EQ(window->size(), QSize(585, 98));
        // Hiding makes the next round's Inicializar a real show, which is the moment of centring.
        window->Finalizar();
    }
}

// A bar with maximum 0 is drawn empty, as the counter says: 0/0.
TEST_F(ProgressWindowTest, MaximumZeroShowsAnEmptyBarReadingZeroOfZero) {
    window->Inicializar(QStringLiteral("Generando"), 0);
    EXPECT_EQ(window->LblRelacion->text(), QStringLiteral("0/0 "));
    EXPECT_EQ(window->ProgressBar1->maximum(), 0);
    // A plain QProgressBar with a range of 0 to 0 draws a busy indicator, so the pixels are
    // compared with those of a bar at 0 of 4. The last check, at 2 of 4, shows that the comparison
    // does notice a filled bar.
    const QImage shown = window->ProgressBar1->grab().toImage();
    window->SetProgressBarMax(4);
    window->SetProgressBarPosition(0);
    EXPECT_EQ(window->ProgressBar1->grab().toImage(), shown);
    window->SetProgressBarPosition(2);
    EXPECT_NE(window->ProgressBar1->grab().toImage(), shown);
}

// With two texts the first is the process name: it is trimmed, kept as the process title and used
// as the caption in place of the application title.
TEST_F(ProgressWindowTest, AProcessNameBecomesTheCaption) {
    window->Inicializar(QStringLiteral("  Nómina "), QStringLiteral("Paso"), 10);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Nómina"));
    EXPECT_EQ(window->TituloProgreso(), QStringLiteral("Nómina"));
}

TEST_F(ProgressWindowTest, DefaultTitleComesWithTheMaximumAlone) {
    window->Inicializar(3);
    EXPECT_EQ(window->lblMensaje->text(), QStringLiteral("Procesando Información ..."));
    EXPECT_EQ(window->LblRelacion->text(), QStringLiteral("0/3 "));
}

TEST_F(ProgressWindowTest, CounterFollowsPositionAndMaximum) {
    struct Case {
        qint32 maximum;
        qint32 position;
        const char* counter;
    };
    // The counter limits the position to the maximum but the stored position stays as given: 15 of
    // 10 reads "10/10 " while ProgressBarPosition() returns 15. A maximum of -4 counts as 0.
    const Case cases[] = {
        {10, 0, "0/10 "},   {10, 9, "9/10 "}, {10, 10, "10/10 "},
        {10, 15, "10/10 "}, {0, 0, "0/0 "},   {-4, 0, "0/0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maximum << " " << c.position);
        window->Inicializar(QStringLiteral("T"), c.maximum);
        window->SetProgressBarPosition(c.position);
        EXPECT_EQ(window->LblRelacion->text(), QString::fromLatin1(c.counter));
        EXPECT_EQ(window->ProgressBarPosition(), c.position);
    }
}

TEST_F(ProgressWindowTest, ANegativeMaximumBecomesZero) {
    window->Inicializar(QStringLiteral("T"), -5);
    EXPECT_EQ(window->ProgressBarMax(), 0);
    EXPECT_EQ(window->ProgressBar1->maximum(), 0);
}

TEST_F(ProgressWindowTest, LoweringTheMaximumKeepsTheBarWithinIt) {
    window->Inicializar(QStringLiteral("T"), 10);
    window->SetProgressBarPosition(8);
    // The bar stands at 8 of 10 when the maximum drops to 5: the value is pulled down to 5 and the
    // counter rewritten without a new position being set.
    window->SetProgressBarMax(5);
    EXPECT_EQ(window->ProgressBar1->value(), 5);
    EXPECT_EQ(window->LblRelacion->text(), QStringLiteral("5/5 "));
}

TEST_F(ProgressWindowTest, StatusMessagesAreStoredTrimmed) {
    window->Inicializar(QStringLiteral("T"), 10);
    window->Estado(QStringLiteral("  Empleado 5 \r\n"));
    EXPECT_EQ(window->MensajeProgreso(), QStringLiteral("Empleado 5"));
    EXPECT_EQ(window->lblSubMensaje->text(), QStringLiteral("Empleado 5"));
    window->Estado(QStringLiteral("x"), qint16(4));
    EXPECT_EQ(window->LblRelacion->text(), QStringLiteral("4/10 "));
    // Siguiente moves on by one from the position set just before, 4 to 5.
    window->Siguiente(QStringLiteral(" y "));
    EXPECT_EQ(window->ProgressBar1->value(), 5);
    EXPECT_EQ(window->lblSubMensaje->text(), QStringLiteral("y"));
    window->Estado(QStringLiteral("z"), qint16(3), qint16(20));
    EXPECT_EQ(window->LblRelacion->text(), QStringLiteral("3/20 "));
    // A maximum of 0 leaves the present one in force, so 20 stays and the counter reads "6/20 ".
    window->Estado(QStringLiteral("z"), qint16(6), qint16(0));
    EXPECT_EQ(window->LblRelacion->text(), QStringLiteral("6/20 "));
}

// A caption set by hand lasts until the next show. To keep one, set it through SetTituloProgreso,
// which wins over the application title.
TEST_F(ProgressWindowTest, ShowingReplacesACaptionSetBefore) {
    window->setWindowTitle(QStringLiteral("puesto a mano"));
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Desprendible de Nómina"));
    window->hide();
    window->SetTituloProgreso(QStringLiteral("Proceso"));
    window->setWindowTitle(QStringLiteral("otra vez a mano"));
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Proceso"));
}

TEST_F(ProgressWindowTest, CancelAsksAndRaisesTheFlagOnlyOnYes) {
    window->Inicializar(QStringLiteral("T"), 10);
    // The scripted answer is set before the click, because the question is put and answered inside
    // Click().
    dialogs->answers = {zx::ButtonNo};
    window->BtnCancel->Click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Esta seguro de cancelar el proceso?"));
    EXPECT_EQ(dialogs->shown[0].caption, QStringLiteral("Desprendible de Nómina"));
    EXPECT_EQ(dialogs->shown[0].icon, zx::MessageIcon::Question);
    EXPECT_EQ(dialogs->shown[0].buttons, unsigned(zx::ButtonYes | zx::ButtonNo));
    EXPECT_FALSE(window->gBoCancel);
    EXPECT_TRUE(window->isVisible());

    dialogs->answers = {zx::ButtonYes};
    // On Yes the flag goes up and the window hides, but the texts stay as they were.
    window->BtnCancel->Click();
    EXPECT_TRUE(window->gBoCancel);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->lblMensaje->text(), QStringLiteral("T"));

    // Showing the window clears the flag, so a caller has to read gBoCancel before the window is
    // shown again.
    window->show();
    EXPECT_FALSE(window->gBoCancel);
}

TEST_F(ProgressWindowTest, FinishingHidesWithoutFreeing) {
    window->Inicializar(QStringLiteral("T"), 2);
    window->Finalizar();
    EXPECT_FALSE(window->isVisible());
    // Reading the label after Finalizar needs a live window, so a caller may initialise the same
    // object again.
    EXPECT_EQ(window->lblMensaje->text(), QStringLiteral("T"));
}

TEST_F(ProgressWindowTest, TheOwnerFreesTheWindow) {
    auto owner = std::make_unique<QObject>();
    QPointer<TFrmProgress> owned = new TFrmProgress(owner.get());
    // The global points at the owned window, and it must be null once the owner has destroyed that
    // window, so that later code does not follow a dead pointer.
    FrmProgress = owned;
    owner.reset();
    EXPECT_TRUE(owned.isNull());
    EXPECT_EQ(FrmProgress, nullptr);
}

}  // namespace
