// The loaded module's exception handler: every error that reaches the
// application object goes to libZxError.so with its class code.
#include <QIcon>
#include <QToolButton>
#include <stdexcept>

#include "platform/runtime/exceptions.h"
#include "shell/base_report_form.h"
#include "shell/bitmap_resources.h"
#include "tests/shell/module_load.h"

namespace {

using shell::test::module;
using shell::test::ModuleLoad;

// Starts each test with a loaded module, whose handler is then the one that receives the
// application's errors.
class ErrorDisplay : public ModuleLoad {
  protected:
    void SetUp() override {
        ModuleLoad::SetUp();
        // If the load fails, this fatal assertion keeps the test body from running.
        ASSERT_NE(loadAs(QStringLiteral("CLERK")), nullptr);
        // Drops anything shown during the load, so that later counts cover only the error under
        // test.
        dialogs->shown.clear();
    }
};

// The kind of error decides the text and the icon. Database, conversion and resource errors get a
// heading line above their message, while a plain error and a foreign standard exception show the
// message alone.
TEST_F(ErrorDisplay, EachKindOfErrorIsShownWithItsClassCode) {
    const zx::DatabaseError database(QStringLiteral("no such table: NM_PRENX"));
    const zx::ConversionError conversion(QStringLiteral("'31/02/2024' is not a valid date"));
    const zx::OutOfResourcesError resources(QStringLiteral("Sin recursos de ventanas"));
    const zx::Error plain(QStringLiteral("Fecha Inicial no puede ser mayor a Fecha Final"));
    const std::runtime_error foreign("algo de afuera");
    const struct {
        const char* name;
        // A pointer to the common base lets one table hold every kind. The object keeps its real
        // class, and the handler tells them apart by it.
        const std::exception* error;
        const char* text;
        // A shortage of resources is the only case shown as a warning.
        zx::MessageIcon icon;
    } cases[] = {
        {"database", &database, "Error de base de datos:\nno such table: NM_PRENX",
         zx::MessageIcon::Error},
        {"conversion", &conversion, "Error de conversión:\n'31/02/2024' is not a valid date",
         zx::MessageIcon::Error},
        {"resources", &resources, "Recursos del sistema insuficientes:\nSin recursos de ventanas",
         zx::MessageIcon::Warning},
        {"plain", &plain, "Fecha Inicial no puede ser mayor a Fecha Final", zx::MessageIcon::Error},
        {"foreign", &foreign, "algo de afuera", zx::MessageIcon::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        // Set anew for every case, so the default cursor expected below must come from the
        // handler.
        zx::application().setCursor(zx::Cursor::HourGlass);
        zx::application().handleException(*c.error);
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown.at(0).text, QString::fromUtf8(c.text));
        EXPECT_EQ(dialogs->shown.at(0).caption, QStringLiteral("Desprendible de Nómina"));
        EXPECT_EQ(dialogs->shown.at(0).icon, c.icon);
        EXPECT_EQ(zx::application().cursor(), zx::Cursor::Default);
    }
}

// This error leaves handleException() again for the caller and opens no dialog, yet the cursor is
// still reset on the way out.
TEST_F(ErrorDisplay, OutOfMemoryIsRaisedAgainAndNotShown) {
    zx::application().setCursor(zx::Cursor::HourGlass);
    EXPECT_THROW(zx::application().handleException(zx::OutOfMemoryError()), zx::OutOfMemoryError);
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(zx::application().cursor(), zx::Cursor::Default);
}

TEST_F(ErrorDisplay, AHandlerThatRaisesIsShownThroughTheModule) {
    // Through the guard, as every event handler of the module runs.
    zx::application().guard(
        [] { throw zx::Error(QStringLiteral("Debe seleccionar el rango de fechas")); });
    // The guard has caught the exception and passed it on to the module's handler. Had it escaped,
    // the test would have ended before this line.
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.at(0).text, QStringLiteral("Debe seleccionar el rango de fechas"));
}

// Works without the loaded module: the form is created directly and its handler called by hand, so
// the scripted dialogs must be installed here too.
TEST(ErrorDisplayTest, AFailureWithoutAnErrorObjectIsShownAsAGeneralError) {
    auto scripted = std::make_unique<zx::ScriptedDialogs>();
    // Ownership moves to setDialogs() on the next line. The raw pointer is kept to read the record
    // and is valid only while these dialogs stay installed.
    zx::ScriptedDialogs* dialogs = scripted.get();
    auto previous = zx::setDialogs(std::move(scripted));
    TfrmFormaReporte form;
    // The message box takes its caption from this title.
    form.NotasVarsil->TituloForma = QStringLiteral("Desprendible de Nómina");
    zx::application().setCursor(zx::Cursor::HourGlass);
    // A null error stands for a failure that carries no exception object, and it gets the general
    // text.
    form.AppException(&form, nullptr);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.at(0).text, QStringLiteral("Se ha producido un error general."));
    EXPECT_EQ(dialogs->shown.at(0).caption, QStringLiteral("Desprendible de Nómina"));
    EXPECT_EQ(zx::application().cursor(), zx::Cursor::Default);
    zx::setDialogs(std::move(previous));
}

// Loads twice, for a user and company without notes and then for one with notes, and compares the
// button's picture pixel by pixel.
TEST_F(ModuleLoad, NotesButtonShowsWhetherTheServerHoldsNotes) {
    // Looks the button up on every call, because the second load builds a new form with a new
    // button.
    const auto glyphOf = [this] {
        return child<QToolButton>("NotasVarsil")->icon().pixmap(20, 20).toImage();
    };
    // Takes only the top left 20 by 20 pixels of the resource, the same size as the icon read from
    // the button.
    const QImage plain = LoadBitmapResource(QStringLiteral("NOTAS")).copy(0, 0, 20, 20).toImage();
    const QImage written =
        LoadBitmapResource(QStringLiteral("NOTASB")).copy(0, 0, 20, 20).toImage();
    ASSERT_NE(loadAs(QStringLiteral("CLERK")), nullptr);
    EXPECT_EQ(glyphOf(), plain);
    module().unload();
    ASSERT_NE(loadAs(QStringLiteral("ADMIN"), QStringLiteral("1A")), nullptr);
    EXPECT_EQ(glyphOf(), written);
    EXPECT_EQ(child<QWidget>("NotasVarsil")->toolTip(),
              QStringLiteral("Notas Desprendible de Nómina"));
}

}  // namespace
