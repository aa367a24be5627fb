// The sibling libraries, loaded by name as the module and the host load them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"
#include "platform/siblings/sibling_abi.h"

namespace {

void* open(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
    EXPECT_NE(library, nullptr) << dlerror();
    return library;
}

TEST(ZxParamsTest, TheMarkerLeftIsReadBackUntilItIsCleared) {
    void* library = open(ZX_PARAMS_LIBRARY);
    ASSERT_NE(library, nullptr);
    auto get = reinterpret_cast<GetParamsFunction>(dlsym(library, "GetParams"));
    auto set = reinterpret_cast<SetParamsFunction>(dlsym(library, "SetParams"));
    ASSERT_TRUE(get && set);

    char16_t* text = zx::allocComString(QStringLiteral("held before"));
    get(&text);  // releases what the variable held
    EXPECT_EQ(zx::comStringToQString(text), QString());

    set(zx::ComString(QStringLiteral("menú 1234")).get());
    get(&text);
    EXPECT_EQ(zx::comStringToQString(text), QStringLiteral("menú 1234"));
    // Loading again by name finds the same library and the same marker.
    void* again = open(ZX_PARAMS_LIBRARY);
    auto getAgain = reinterpret_cast<GetParamsFunction>(dlsym(again, "GetParams"));
    getAgain(&text);
    EXPECT_EQ(zx::comStringToQString(text), QStringLiteral("menú 1234"));

    set(zx::ComString(QString()).get());
    get(&text);
    EXPECT_TRUE(zx::comStringToQString(text).isEmpty());
    zxSysFreeString(text);
}

class ZxErrorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto scripted = std::make_unique<zx::ScriptedDialogs>();
        dialogs = scripted.get();
        previous = zx::setDialogs(std::move(scripted));
        void* library = open(ZX_ERROR_LIBRARY);
        ASSERT_NE(library, nullptr);
        show = reinterpret_cast<PGnMostrarErrorFunction>(dlsym(library, "PGnMostrarError"));
        ASSERT_NE(show, nullptr);
    }
    void TearDown() override { zx::setDialogs(std::move(previous)); }

    void display(const QString& code, const std::exception* error) {
        const zx::ComString title(QStringLiteral("Desprendible de Nómina"));
        const zx::ComString letter(code);
        show(0, title.get(), letter.get(), 0, error);
    }

    zx::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<zx::Dialogs> previous;
    PGnMostrarErrorFunction show = nullptr;
};

TEST_F(ZxErrorTest, ShowsTheMessageUnderTheModuleTitleThroughTheDialogs) {
    const zx::DatabaseError database(QStringLiteral("Tabla NM_PRENO no existe"));
    const zx::ConversionError conversion(QStringLiteral("'x' is not a valid date"));
    const zx::Error plain(QStringLiteral("Formato de Fecha incorrecto"));
    const struct {
        const char* code;
        const std::exception* error;
        const char* expected;
    } cases[] = {
        {"D", &database, "Error de base de datos:\nTabla NM_PRENO no existe"},
        {"C", &conversion, "Error de conversión:\n'x' is not a valid date"},
        {"X", &plain, "Formato de Fecha incorrecto"},
        {"G", nullptr, "Se ha producido un error general."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs->shown.clear();
        display(QString::fromLatin1(c.code), c.error);
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown.at(0).text, QString::fromUtf8(c.expected));
        EXPECT_EQ(dialogs->shown.at(0).caption, QStringLiteral("Desprendible de Nómina"));
        EXPECT_EQ(dialogs->shown.at(0).icon, zx::MessageIcon::Error);
    }
}

}  // namespace
