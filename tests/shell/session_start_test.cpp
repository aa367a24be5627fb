// The start-up inside the load: login, checks, company list and the
// information line, against the demo server.
#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QPointer>

#include "platform/runtime/exceptions.h"
#include "platform/runtime/registry_store.h"
#include "tests/shell/module_load.h"

namespace {

using shell::test::kBtnFace;
using shell::test::module;
using shell::test::ModuleLoad;
using shell::test::sessionText;

TEST_F(ModuleLoad, ClerkStartsTheSessionAndFillsTheCompanies) {
    ASSERT_NE(loadAs(QStringLiteral("CLERK")), nullptr);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(" | ").toStdString();
    EXPECT_FALSE(zx::application().terminated());
    EXPECT_EQ(sessionText("gStCodUsua"), QStringLiteral("CLERK"));
    EXPECT_EQ(sessionText("gStCodEmpr"), QStringLiteral("1"));
    EXPECT_EQ(sessionText("gStCodEmprMenu"), QStringLiteral("1"));
    EXPECT_EQ(sessionText("gStTipoUsua"), QStringLiteral("C"));
    // The position counts from 1: a one-digit company code followed by the type letter, as in
    // "1C", puts the letter at 2.
    EXPECT_EQ(shell::test::moduleVariable<qint16>("gSmPosTipo"), 2);
    EXPECT_FALSE(shell::test::moduleVariable<bool>("gBoAuditoria"));
    EXPECT_EQ(sessionText("gStMotor"), QStringLiteral("SQLITE"));
    EXPECT_FALSE(sessionText("gStDireccionIP").isEmpty());
    EXPECT_EQ(sessionText("gStNomProg"), QStringLiteral("WNmPlinz"));

    auto* combo = child<QComboBox>("cmbEmpresa");
    ASSERT_NE(combo, nullptr);
    // The codes lie beside the combo in a property, in the same order as its entries, so index 0
    // stands for company 1.
    EXPECT_EQ(combo->property("Codigos").toStringList(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    // The tag carries the company's code as a number, not its index: here the index is 0 and the
    // tag 1.
    EXPECT_EQ(zx::application().tag(), 1);
    EXPECT_EQ(zx::application().title(), QStringLiteral("Desprendible de Nómina"));

    for (const char* panel : {"PnlHint", "pnlUsuario", "pnlPrograma", "pnlEmpresa"}) {
        SCOPED_TRACE(panel);
        EXPECT_EQ(panelColor(panel), kBtnFace);
    }
    EXPECT_EQ(panelCaption("pnlPrograma"), QStringLiteral("WNmPlinz"));
    EXPECT_TRUE(panelCaption("pnlUsuario").endsWith(QStringLiteral(":CLERK")));
    EXPECT_FALSE(child<QLabel>("dbtEmpresa")->text().isEmpty());

    auto* info = child<QAction>("InfoBde");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->text().startsWith(QStringLiteral("    Motor :SQLITE  Base : ")));
    EXPECT_TRUE(info->text().endsWith(QStringLiteral("     Protocolo: DCOM")));

    // Two run-time items after the resource items of the export menu.
    QStringList exportItems;
    QStringList shortcuts;
    for (QAction* action : child<QMenu>("Exportar1")->actions()) {
        exportItems << action->text();
        shortcuts << action->shortcut().toString(QKeySequence::PortableText);
    }
    // mid(3) skips the three resource items by position, so an item added ahead of the run-time
    // ones would shift this check.
    EXPECT_EQ(shortcuts.mid(3), (QStringList{QStringLiteral("Alt+Q"), QStringLiteral("Ctrl+Q")}));
    EXPECT_EQ(
        exportItems,
        (QStringList{QStringLiteral("Texto"), QStringLiteral("Dbase"), QStringLiteral("Paradox"),
                     QStringLiteral("Administrador de Tareas"), QStringLiteral("QBE")}));
}

// In "2A" the digits before the letter are the company and the A is the user type that raises the
// audit flag. The clerk's load comes first to give a baseline for the grid.
TEST_F(ModuleLoad, AuditingUserGetsTheAuditFlagAndTheAuditColumns) {
    ASSERT_NE(loadAs(QStringLiteral("CLERK")), nullptr);
    // Read before the unload, while the first form is still there. Comparing against this count
    // keeps the test independent of how many columns the report itself has.
    const int clerkColumns = child<QAbstractItemView>("DBGFrm")->model()->columnCount();
    module().unload();
    ASSERT_NE(loadAs(QStringLiteral("ADMIN"), QStringLiteral("2A")), nullptr);
    EXPECT_TRUE(shell::test::moduleVariable<bool>("gBoAuditoria"));
    EXPECT_EQ(sessionText("gStCodEmpr"), QStringLiteral("2"));
    EXPECT_EQ(zx::application().tag(), 2);
    // Combo indexes count from 0, so company 2, the second of the list, is at index 1.
    EXPECT_EQ(child<QComboBox>("cmbEmpresa")->currentIndex(), 1);
    EXPECT_EQ(child<QAbstractItemView>("DBGFrm")->model()->columnCount(), clerkColumns + 3);
}

// These failures reach the caller as exceptions out of load(), unlike the refusals tested further
// down, which are shown in a box while the load still returns a form.
TEST_F(ModuleLoad, StartUpFailuresLeaveTheLoadCall) {
    // "1X" has no C, D or A, so no type is found. "C" leaves an empty company, which is no
    // integer. In "1DC" the C is looked for first, so the company becomes "1D" and the conversion
    // names that text. MENUONLY has correct credentials but no hand-over marker from the menu.
    const struct {
        const char* user;
        const char* companyAndType;
        const char* password;
        const char* message;
    } cases[] = {
        {"CLERK", "1X", nullptr, "Tipo de Usuario Invalido"},
        {"CLERK", "C", nullptr, "is not a valid integer value"},
        {"CLERK", "1DC", nullptr, "'1D' is not a valid integer value"},
        {"CLERK", "1C", "wrong", "Error al iniciar sesión: Usuario o contraseña incorrectos"},
        {"MENUONLY", "1C", nullptr,
         "No ha ejecutado el programa a través del Menú VARSIL RHQ o el tiempo de sesión ha "
         "sido superado."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.companyAndType);
        SessionArguments session = shell::test::demoSession(
            QString::fromLatin1(c.user), QString::fromLatin1(c.companyAndType), address);
        // A null password keeps the login2 that demoSession filled in; the row with "wrong"
        // replaces it.
        if (c.password) {
            session.login2 = QString::fromLatin1(c.password);
        }
        try {
            load(session);
            ADD_FAILURE() << "the load returned";
        } catch (const zx::Error& error) {
            // Compared as a fragment, so other text around it is allowed. The expected texts hold
            // accented letters and are therefore decoded as UTF-8, while the plain ASCII arguments
            // go through fromLatin1.
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message)))
                << error.message().toStdString();
        }
        // Also needed after a load that threw, so that the next case starts with the module
        // unloaded.
        module().unload();
    }
}

TEST_F(ModuleLoad, UnreachableServerFailsTheLoadNamingIt) {
    // Loopback port 1 is taken to have no listener, so the session can reach no server and the
    // load has to end in a zx::Error.
    SessionArguments session = shell::test::demoSession(
        QStringLiteral("CLERK"), QStringLiteral("1C"), QStringLiteral("127.0.0.1:1"));
    EXPECT_THROW(load(session), zx::Error);
}

TEST_F(ModuleLoad, AnyOtherProtocolGoesThroughTheBridgeWhichRefusesWhatItCannotCarry) {
    SessionArguments session =
        shell::test::demoSession(QStringLiteral("CLERK"), QStringLiteral("1C"), address);
    session.protocolo = QStringLiteral("HTTP");
    ASSERT_NE(load(session), nullptr);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(" | ").toStdString();
    EXPECT_EQ(child<QComboBox>("cmbEmpresa")->count(), 2);
    EXPECT_TRUE(child<QAction>("InfoBde")->text().endsWith(QStringLiteral("     Protocolo: HTTP")));
    // The same session is used again below with the protocol as its one change, so the refusal can
    // only come from that field.
    module().unload();

    session.protocolo = QStringLiteral("FTP");
    try {
        load(session);
        ADD_FAILURE() << "the load returned";
    } catch (const zx::Error& error) {
        // The protocol's name is expected inside quotation marks in the message, so the user can
        // see which setting was refused.
        EXPECT_TRUE(error.message().contains(QStringLiteral("\"FTP\""))) << error.what();
    }
}

// MENUONLY is turned away without a marker, so the second load can succeed only if the failed
// login left the marker where it was. This fixes the order of the start-up: credentials first,
// marker afterwards.
TEST_F(ModuleLoad, AFailedLoginLeavesTheHandOverMarkerInPlace) {
    ASSERT_TRUE(module().leaveHandOverMarker(QStringLiteral("menu-token")));
    SessionArguments session =
        shell::test::demoSession(QStringLiteral("MENUONLY"), QStringLiteral("1C"), address);
    session.login2 = QStringLiteral("wrong");
    EXPECT_THROW(load(session), zx::Error);
    module().unload();
    // The marker was not read, so the next launch still finds it.
    ASSERT_NE(loadAs(QStringLiteral("MENUONLY")), nullptr);
    EXPECT_TRUE(shownTexts().isEmpty());
}

// A marker is good for one launch. No second marker is left before the last load, so that load
// must be refused.
TEST_F(ModuleLoad, HandOverMarkerLetsTheMenuOnlyUserInAndIsCleared) {
    ASSERT_TRUE(module().leaveHandOverMarker(QStringLiteral("menu-token")));
    ASSERT_NE(loadAs(QStringLiteral("MENUONLY")), nullptr);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(zx::application().tag(), 1);
    module().unload();
    // The first load used the marker up.
    EXPECT_THROW(loadAs(QStringLiteral("MENUONLY")), zx::Error);
}

// Works on the stored marker directly instead of through leaveHandOverMarker, which lets a test
// plant a value of the wrong type and look at what a start-up leaves behind.
class RegistryMarker : public ModuleLoad {
  protected:
    // The store the module reads, under the key the menu leaves its marker in.
    zx::RegistryStore registry() {
        // Each call builds a new store on the module's file, so a check after a load does not go
        // through the object that wrote the marker.
        zx::RegistryStore store(registryFile());
        store.openKey(QStringLiteral("ZuVudIvadUri"), true);
        return store;
    }
};

TEST_F(RegistryMarker, ARegistryMarkerAloneLetsTheMenuOnlyUserInAndIsEmptied) {
    registry().writeString(QStringLiteral("CusVerW"), QStringLiteral("menu-token"));
    ASSERT_NE(loadAs(QStringLiteral("MENUONLY")), nullptr);
    EXPECT_TRUE(shownTexts().isEmpty());
    // The used marker stays as an empty string and is not deleted. The type is checked as well as
    // the text, because the text alone would not show that the value still exists.
    EXPECT_EQ(registry().valueType(QStringLiteral("CusVerW")), zx::RegistryValueType::String);
    EXPECT_EQ(registry().readString(QStringLiteral("CusVerW")), QString());
}

// CLERK needs no marker to get in, yet a value of the wrong type stops this user too: the marker
// is read whether or not the user depends on it.
TEST_F(RegistryMarker, AMarkerThatIsNoStringStopsTheStartUpAndStays) {
    registry().writeInteger(QStringLiteral("CusVerW"), 5);
    try {
        loadAs(QStringLiteral("CLERK"));
        ADD_FAILURE() << "the load returned";
    } catch (const zx::Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("CusVerW")))
            << error.message().toStdString();
    }
    // The start-up failed on reading the value, so it must not have been overwritten with the
    // empty string that marks a used one.
    EXPECT_EQ(registry().readInteger(QStringLiteral("CusVerW")), 5);
}

// Each refusal still returns a form, with an empty company list. A missing or blocked user also
// requests termination; a user without companies gets the message but the program may go on.
TEST_F(ModuleLoad, RefusalsAreShownAndRequestTermination) {
    const struct {
        const char* user;
        const char* shown;
        bool terminated;
        int companies;
    } cases[] = {
        {"", "VarsiL\rNo Existe Usuario de Conexión a VarsiL!!", true, 0},
        {"BLOCKED",
         "VarsiL\rUsuario bloqueado por la administración de nómina. Comuníquese con el área de "
         "sistemas.",
         true, 0},
        {"NOCOMP", "El Usuario \"NOCOMP\" no tiene permisos para la(s) empresa(s) del sistema.",
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // The recorded boxes and the termination flag outlive unload(), so without these two lines
        // a case would also see what the one before it left.
        dialogs->shown.clear();
        zx::application().resetTerminated();
        ASSERT_NE(loadAs(QString::fromLatin1(c.user)), nullptr);
        // The whole list is compared, so a second box would fail the case as well as a wrong text.
        EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(c.shown)});
        EXPECT_EQ(zx::application().terminated(), c.terminated);
        EXPECT_EQ(child<QComboBox>("cmbEmpresa")->count(), c.companies);
        module().unload();
    }
}

TEST_F(ModuleLoad, RefusedPermissionIsShownAndTheStartUpGoesOnUntilTheServerRefusesData) {
    // The start-up goes on after the refusal and fills the company list; the
    // server itself serves no data to a user without the right, so the
    // company record cannot open and the load fails there.
    try {
        loadAs(QStringLiteral("NORIGHT"));
        ADD_FAILURE() << "the load returned";
    } catch (const zx::Error& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa"));
    }
    // The same sentence arrives twice by different ways: once in a box from the start-up's own
    // check, and once as the error that ends the load.
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa")});
    EXPECT_TRUE(zx::application().terminated());
    // The load threw and handed back no form, so the form is reached through the module's own
    // variable. The QPointer would be null had the form been destroyed.
    QWidget* made = shell::test::moduleVariable<QPointer<QWidget>>("gFrmModulo").data();
    ASSERT_NE(made, nullptr);
    // One company in the list proves that the start-up went past the refused permission before it
    // failed.
    EXPECT_EQ(made->findChild<QComboBox*>(QStringLiteral("cmbEmpresa"))->count(), 1);
}

}  // namespace
