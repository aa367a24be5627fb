// Help from the suite's help file, the about box, the report preview hook,
// the remote function call and the two run-time menu items.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "platform/components/about_box.h"
#include "platform/report/preview_window.h"
#include "shell/help_viewer.h"
#include "shell/report_component.h"
#include "tests/shell/services_fixture.h"
#include "tests/support/remote_session.h"

namespace {

using zx::test::Backend;

// Swaps the help viewer for a recorder: a request becomes one "file#context" string in shownHelp,
// such as "contable.hlp#0", so the tests compare text and no viewer opens.
class HelpTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // setHelpViewer hands back the viewer it replaces, which is kept for TearDown. The
        // recorder captures this, so it must not stay installed once the fixture is gone.
        previousViewer = setHelpViewer([this](const QString& file, int context) {
            shownHelp << QStringLiteral("%1#%2").arg(file).arg(context);
        });
        // An empty name leaves the application without a help file of its own, so what a test
        // records comes from that test's click.
        setApplicationHelpFile({});
    }
    void TearDown() override {
        setHelpViewer(std::move(previousViewer));
        ServicesFixture::TearDown();
    }
    HelpViewer previousViewer;
    QStringList shownHelp;
};

TEST_F(HelpTest, TheModulesAreaPicksItsFileOrTellsWhatIsMissing) {
    const struct {
        const char* name;
        const char* program;
        const char* ini;  // null: no help file
        // A row sets either message or help and leaves the other null; the loop below chooses its
        // checks by message.
        const char* message;
        const char* help;
    } cases[] = {
        {"no help file", "WNmPlinz", nullptr,
         "Archivo c:\\Varsil\\Version\\help.ini\rNo Existe en el Disco Duro!!", nullptr},
        {"no key for the area", "WNmPlinz", "[AYUDAS]\r\nCO=contable.hlp\r\n",
         "No Existe Seccion en Archivo c:\\Varsil\\Version\\help.ini\rPara Modulo NM", nullptr},
        {"no section", "WNmPlinz", "[OTRAS]\r\nNM=nomina.hlp\r\n",
         "No Existe Seccion en Archivo c:\\Varsil\\Version\\help.ini\rPara Modulo NM", nullptr},
        {"the area's file", "WNmPlinz",
         "[AYUDAS]\r\nCO=contable.hlp\r\nnm=c:\\Varsil\\nomina.hlp\r\n", nullptr,
         "c:\\Varsil\\nomina.hlp#0"},
        {"area upper-cased", "wcoBalan", "[AYUDAS]\r\nCO=contable.hlp\r\n", nullptr,
         "contable.hlp#0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed first, so a row with a null ini finds none instead of the one
        // written for the row before.
        QFile::remove(versionPath("help.ini"));
        if (c.ini) {
            writeAll(versionPath("help.ini"), c.ini);
        }
        // The area comes from the second and third characters of the program name, upper-cased:
        // WNmPlinz gives NM and wcoBalan gives CO. The key is matched without regard to case,
        // since the row with "nm=" is found too.
        gStNomProg = QString::fromLatin1(c.program);
        dialogs->shown.clear();
        shownHelp.clear();
        // Starting from the hourglass gives the cursor check below its meaning: the message path
        // has to set the default cursor itself.
        zx::application().setCursor(zx::Cursor::HourGlass);
        form->BitBtnAyudaClick(form->BitBtnAyuda);
        if (c.message) {
            // A fatal check, because the next lines index shown[0], which does not exist if no
            // dialog came up.
            ASSERT_EQ(dialogs->shown.size(), 1);
            EXPECT_EQ(dialogs->shown[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(dialogs->shown[0].icon, zx::MessageIcon::Information);
            EXPECT_EQ(dialogs->shown[0].buttons, unsigned(zx::ButtonOk));
            EXPECT_EQ(zx::application().cursor(), zx::Cursor::Default);
            EXPECT_TRUE(shownHelp.isEmpty());
        } else {
            EXPECT_TRUE(dialogs->shown.isEmpty());
            EXPECT_EQ(shownHelp, QStringList{QString::fromLatin1(c.help)});
        }
    }
}

class AboutBoxTest : public ServicesFixture {};

// Two rounds are needed: the second shows that a click works after the first box was freed, and
// that it reads the same six texts again.
TEST_F(AboutBoxTest, EachClickShowsANewBoxWithTheSixTextsAndFreesIt) {
    form->NotasVarsil->TituloForma = QStringLiteral("Desprendible de Nómina");
    gStCliDate = QStringLiteral("15/01/2025");
    gStCliVersion = QStringLiteral("10.2.0.4");
    QList<QStringList> seen;
    // QPointer turns null when its object is destroyed, so the boxes can be checked after they are
    // gone without touching freed memory.
    QList<QPointer<zx::TFrmGnAcerc>> boxes;
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        // Answers the box once it is up as the modal window.
        QTimer closer;
        // The click further down does not return while the box is modal, so the answer has to come
        // from a timer that fires inside the box's own event loop.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            zx::TFrmGnAcerc* box = zx::FrmGnAcerc;
            // Until the box exists and is the active modal widget the tick does nothing, and the
            // timer tries again 10 ms later.
            if (!box || QApplication::activeModalWidget() != box) {
                return;
            }
            // Stopped before the button is pressed, so that no further tick can reach a box that
            // is closing.
            closer.stop();
            EXPECT_EQ(box->Owner(), form.get());
            EXPECT_TRUE(box->isEnabled());
            EXPECT_GE(zx::application().modalLevel(), 1);
            boxes << box;
            seen << QStringList{box->LblTitulo->text(),        box->LblPrograma->text(),
                                box->LblFechaCliente->text(),  box->LblVersionCliente->text(),
                                box->LblFechaServidor->text(), box->LblVersionServidor->text()};
            box->BtnAceptar->click();
        });
        closer.start(10);
        // Returns after the timer has closed the box, so the global pointer, the modal level and
        // the cursor must already be back at rest in the checks that follow.
        form->ImgVarsil->OnClick(form->ImgVarsil);
        EXPECT_EQ(zx::FrmGnAcerc, nullptr);
        EXPECT_EQ(zx::application().modalLevel(), 0);
        EXPECT_EQ(zx::application().cursor(), zx::Cursor::Default);
    }
    ASSERT_EQ(seen.size(), 2);
    // The order is that of the labels collected above: title, program, client date and version,
    // then server date and version.
    EXPECT_EQ(seen[0], (QStringList{"Desprendible de Nómina", "WNmPlinz", "15/01/2025", "10.2.0.4",
                                    form->serverDate(), form->serverVersion()}));
    EXPECT_EQ(seen[1], seen[0]);
    for (const auto& box : boxes) {
        EXPECT_TRUE(box.isNull());
    }
}

// A one-band report over nothing, enough to open a preview window.
void buildTinyLayout(zx::report::Report& report) {
    auto& band = report.page().addBand(zx::report::BandKind::Header, "Titulo");
    band.setHeightMm(10);
    band.addMemo("Memo1", 0, 0, 50, 5).setText("Hola");
}

class PreviewHookTest : public ServicesFixture {};

// The hook has to reach both reports of dataModule and leave the one under notGiven alone, which
// serves as the control for titles and flags.
TEST_F(PreviewHookTest, ReportsOfTheGivenComponentsPreviewUnderTheApplicationTitle) {
    const QString previousTitle = zx::application().title();
    zx::application().setTitle(QStringLiteral("Nómina Varsil"));
    QObject dataModule;
    auto* first = new TfrxReport(&dataModule, QStringLiteral("frxRPlinz"));
    auto* second = new TfrxReport(&dataModule, QStringLiteral("frxRPlinPage"));
    new QObject(&dataModule);  // not a report: passed over
    QObject withoutReports;
    new QObject(&withoutReports);
    QObject notGiven;
    auto* other = new TfrxReport(&notGiven, QStringLiteral("frxOtro"));
    for (TfrxReport* report : {first, second, other}) {
        buildTinyLayout(report->report());
    }

    // The component without reports comes first, so finding none there must not end the walk, and
    // the null entry at the end must be tolerated.
    form->QvAsignarRptPreview({&withoutReports, &dataModule, nullptr});
    EXPECT_TRUE(bool(first->OnPreview));
    EXPECT_TRUE(bool(second->OnPreview));
    EXPECT_FALSE(bool(other->OnPreview));

    for (TfrxReport* report : {first, second, other}) {
        SCOPED_TRACE(report->objectName().toStdString());
        // The test owns the window that showReport returns, and it is destroyed at the end of the
        // round. That is why the first report has no window left when QvRptPreview is called after
        // the loop.
        std::unique_ptr<zx::report::PreviewWindow> window(report->report().showReport());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(report->PreviewForm(), window.get());
        const Qt::WindowFlags flags = window->windowFlags();
        if (report == other) {
            // Without the hook the window keeps its own caption, which shows that the application
            // title in the other branch comes from the hook.
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Vista preliminar"));
        } else {
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Nómina Varsil"));
            // The system menu stays while the minimise and maximise buttons are taken away.
            EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        }
    }
    form->QvRptPreview(first);  // no window any more: nothing to do
    // The application object is shared by the tests of this program, so its title is put back.
    zx::application().setTitle(previousTitle);
}

TEST_F(PreviewHookTest, TheQbeItemsClickTheButtonAndTheTaskManagerItemDoesNothing) {
    int clicks = 0;
    // Both menu handlers are called with a null sender, yet OnClick must receive the button: they
    // go through the button's own click instead of passing their sender on.
    form->DBQbe1->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, form->DBQbe1);
        ++clicks;
    };
    form->ActivarQBE(nullptr);
    form->QBE1Click(nullptr);
    EXPECT_EQ(clicks, 2);
    // The handle is zero here, and in that state the menu item must return without raising a
    // dialog.
    EXPECT_EQ(gHnAdmonTareas, quintptr(0));
    form->MostrarAdmonTareas(nullptr);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

class RemoteFunctionTest : public ::testing::TestWithParam<Backend> {};

TEST_P(RemoteFunctionTest, AnUnknownFunctionAnswersAnErrorCodeAndItsReason) {
    ZX_SHARED_SERVER(server, GetParam());
    TfrmFormaReporte form;
    zx::test::openClerkSession(*form.DCOMCnction, server->address());
    // Both outputs start with old text, so the checks show that the failing call overwrites them:
    // the value is emptied and the error replaced by the reason.
    zx::Value out(QStringLiteral("de antes"));
    QString error = QStringLiteral("de antes");
    const int code = form.ExecRemoteFunction(QStringLiteral("CalcularRetencion"),
                                             zx::Value(QList<zx::Value>{zx::Value(1)}), out, error);
    // The failure arrives as a return code with a text; an exception leaving the call would fail
    // the test.
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(out.isNullOrEmpty());
    EXPECT_EQ(error, QStringLiteral("Función remota desconocida: CalcularRetencion"));
}

INSTANTIATE_TEST_SUITE_P(Backends, RemoteFunctionTest, ::testing::ValuesIn(zx::test::allBackends()),
                         [](const auto& info) {
                             // gtest puts this text into the test's name, so it must be unique for
                             // each backend and hold just letters, digits and underscores.
                             return zx::test::backendName(info.param).toStdString();
                         });

}  // namespace
