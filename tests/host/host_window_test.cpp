// zxmenu's window against the demo server: the module's form embedded in
// the frame, resized with it, a failed load reported, and the unload.
#include "host/host_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "tests/support/demo_server.h"
#include "tests/support/remote_session.h"

namespace {

// Gives each test a registry file of its own, options that load the module against the shared
// SQLite demo server, and scripted dialogs in place of the real ones. A test changes the one
// option it is about before it builds its HostWindow.
class HostWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zx::test::DemoServer& demo = zx::test::DemoServer::shared(zx::test::Backend::SQLite);
        ASSERT_TRUE(demo.running()) << demo.error().toStdString();
        ASSERT_TRUE(registryFolder.isValid());
        qputenv("ZX_REGISTRY_FILE",
                registryFolder.filePath(QStringLiteral("registry.json")).toLocal8Bit());
        options.modulePath = QStringLiteral(ZX_MODULE_PATH);
        options.session.protocolo = QStringLiteral("DCOM");
        options.session.servidor = demo.address();
        options.session.usuario = QStringLiteral("CLERK");
        options.session.login2 = zx::test::demoPassword();
        options.session.empresaTipo = QStringLiteral("1C");
        options.session.versionFecha = QStringLiteral("1.0;01/01/2027 08:00:00");
        auto scripted = std::make_unique<zx::ScriptedDialogs>();
        // The unique_ptr is moved away on the next line, so this plain pointer is what the tests
        // read the shown boxes through. It does not own the object and is for use only until
        // TearDown puts the previous dialogs back.
        dialogs = scripted.get();
        previous = zx::setDialogs(std::move(scripted));
        // The flag belongs to the application object, which outlives a single test; one left set
        // by an earlier refusal would be mistaken for this test's result.
        zx::application().resetTerminated();
    }
    void TearDown() override {
        zx::setDialogs(std::move(previous));
        qunsetenv("ZX_REGISTRY_FILE");
    }

    QTemporaryDir registryFolder;
    HostOptions options;
    zx::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<zx::Dialogs> previous;
};

TEST_F(HostWindowTest, EmbedsTheFormWhichFillsTheFrameAndFollowsItsSize) {
    HostWindow window(options);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.openModule()) << window.lastError().toStdString();
    QWidget* form = window.moduleForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), window.frame());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->geometry(), window.frame()->rect());
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cmbEmpresa"))->count(), 2);
    // The host passes its frame's size; the form keeps 18 and 2 pixels free.
    EXPECT_EQ(form->maximumHeight(), window.frame()->height());
    EXPECT_EQ(form->maximumWidth(), window.frame()->width());

    window.resize(700, 450);
    // Resizing may reach the embedded form through posted events, so the queue is worked off
    // before the sizes are compared.
    QApplication::processEvents();
    EXPECT_EQ(form->size(), window.frame()->size());

    // A QPointer turns null when its widget is destroyed, so it can be asked after the close, when
    // the plain pointer may no longer be used. Null here means that closing the window also
    // unloaded the form.
    QPointer<QWidget> watched = form;
    window.close();
    EXPECT_TRUE(watched.isNull());
    window.closeModule();  // a second unload does nothing
}

TEST_F(HostWindowTest, AFailedLoadIsReportedAndTheWindowStaysUp) {
    options.session.empresaTipo = QStringLiteral("1X");
    HostWindow window(options);
    window.show();
    EXPECT_FALSE(window.openModule());
    EXPECT_EQ(window.lastError(), QStringLiteral("Tipo de Usuario Invalido"));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.at(0).text, QStringLiteral("Tipo de Usuario Invalido"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.moduleForm(), nullptr);

    // A new window with a valid type loads in the same process, so the failed attempt left nothing
    // behind that blocks the next one.
    options.session.empresaTipo = QStringLiteral("1C");
    HostWindow second(options);
    EXPECT_TRUE(second.openModule()) << second.lastError().toStdString();
}

// The module shows its refusal and asks to end; zxmenu does not repeat it.
TEST_F(HostWindowTest, AUserWithoutTheModuleRightSeesOneRefusalBox) {
    options.session.usuario = QStringLiteral("NORIGHT");
    HostWindow window(options);
    window.show();
    EXPECT_FALSE(window.openModule());
    EXPECT_TRUE(zx::application().terminated());
    QStringList texts;
    for (const auto& shown : dialogs->shown) {
        texts << shown.text;
    }
    // The texts are compared as a whole list, so a second box fails the test whatever its wording.
    EXPECT_EQ(texts,
              QStringList{QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa")});
    EXPECT_EQ(window.lastError(),
              QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa"));
    // Unloading has to be accepted after a refused load too. The refusal left the application
    // marked as terminated, and that mark is cleared so that it does not reach later tests.
    window.closeModule();
    zx::application().resetTerminated();
}

TEST_F(HostWindowTest, AMissingModuleIsReported) {
    options.modulePath = QStringLiteral("/no/such/libWNmPlinz.so");
    HostWindow window(options);
    EXPECT_FALSE(window.openModule());
    // Only the beginning of the message is fixed; the rest may carry details of the failure.
    EXPECT_TRUE(window.lastError().startsWith(QStringLiteral("No se pudo cargar el módulo")));
}

}  // namespace
