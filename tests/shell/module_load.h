/*
 * Gives the module tests one shared host, typed access to the module's variables, and a fixture
 * that prepares a registry file, the demo server and scripted dialogs. SetUp has to come before a
 * load, as it opens the module and fills in the address that loadAs() puts into the session.
 * load() keeps the returned form, and child(), panelColor() and panelCaption() look below it.
 * TearDown unloads the module before it gives back the earlier dialogs and the environment.
 */
#pragma once

// Loads libWNmPlinz.so through dlopen as the host does, against the demo
// server on loopback, with scripted dialogs. The module's own variables are
// read through dlsym: this program's copies of the shell are not the
// module's.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "host/module_host.h"
#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "tests/support/demo_server.h"
#include "tests/support/remote_session.h"

namespace shell::test {

// Built on the first call and then shared, so the tests of one program work on the same host.
inline ModuleHost& module() {
    static ModuleHost host(QStringLiteral(ZX_MODULE_PATH));
    return host;
}

// T must be exactly the variable's type: the symbol is a bare address and the cast checks nothing.
// The reference is usable while the library stays loaded. An unknown name throws instead of
// yielding a null reference.
template <typename T>
T& moduleVariable(const char* name) {
    void* address = module().symbol(name);
    if (!address) {
        throw std::runtime_error(std::string("the module has no variable ") + name);
    }
    return *static_cast<T*>(address);
}

inline QString sessionText(const char* name) {
    return moduleVariable<QString>(name);
}

// The eight texts for a user of the demo payroll.
inline SessionArguments demoSession(const QString& user, const QString& companyAndType,
                                    const QString& address) {
    SessionArguments s;
    s.protocolo = QStringLiteral("DCOM");
    s.datoLogin0 = QStringLiteral("menu");
    s.servidor = address;
    s.usuario = user;
    s.login2 = zx::test::demoPassword();
    s.empresaTipo = companyAndType;
    s.condicion.clear();
    s.versionFecha = QStringLiteral("19.0.1.3;27/11/2019 10:00:00");
    return s;
}

class ModuleLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but gtest still runs TearDown, which therefore
        // has to cope with a half-finished set-up.
        ASSERT_TRUE(module().open()) << module().error().toStdString();
        // The module's registry store is a file of this test, never the user's.
        ASSERT_TRUE(registryFolder.isValid());
        // The module runs in this process and shares its environment, so the variable has to be
        // set before the load.
        qputenv("ZX_REGISTRY_FILE", registryFile().toLocal8Bit());
        zx::test::DemoServer& demo = zx::test::DemoServer::shared(zx::test::Backend::SQLite);
        ASSERT_TRUE(demo.running()) << demo.error().toStdString();
        address = demo.address();
        auto scripted = std::make_unique<zx::ScriptedDialogs>();
        // The raw pointer is taken before ownership moves to setDialogs. It stays usable until
        // TearDown installs the previous dialogs.
        dialogs = scripted.get();
        previous = zx::setDialogs(std::move(scripted));
        zx::application().resetTerminated();
        module().leaveHandOverMarker(QString());
    }

    void TearDown() override {
        module().unload();
        form = nullptr;
        zx::application().resetTerminated();
        zx::setDialogs(std::move(previous));
        qunsetenv("ZX_REGISTRY_FILE");
    }

    QString registryFile() const {
        return registryFolder.filePath(QStringLiteral("registry.json"));
    }

    // Loads; the module's exceptions leave this call.
    QWidget* load(const SessionArguments& session, bool comStrings = false) {
        form = module().load(session, comStrings);
        return form;
    }
    QWidget* loadAs(const QString& user, const QString& companyAndType = QStringLiteral("1C")) {
        return load(demoSession(user, companyAndType, address));
    }

    // Gives null when nothing is loaded, or when no child has both this name and type T.
    template <typename T = QWidget>
    T* child(const char* name) const {
        return form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // Needs a loaded form that has the panel, since the result of child() is used directly. The
    // colour is read as a Qt property by name, so the module's panel class need not be known here.
    qint32 panelColor(const char* name) const {
        return child<QWidget>(name)->property("Color").toInt();
    }
    QString panelCaption(const char* name) const {
        return child<QWidget>(name)->property("Caption").toString();
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& shown : dialogs->shown) {
            texts << shown.text;
        }
        return texts;
    }

    QTemporaryDir registryFolder;
    QString address;
    QWidget* form = nullptr;
    zx::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<zx::Dialogs> previous;
};

// The cast gives the signed form that panelColor() returns: 0xFF00000F becomes -16777201.
inline constexpr qint32 kBtnFace = qint32(0xFF00000F);
inline constexpr qint32 kInfoBk = qint32(0xFF000018);

}  // namespace shell::test
