// The module's exports, called through dlopen as the host calls them.
#include <QPointer>
#include <QtGlobal>

#include "platform/runtime/exceptions.h"
#include "tests/shell/module_load.h"

namespace {

using shell::test::module;
using shell::test::ModuleLoad;
using shell::test::sessionText;

// Each text is exported twice, and the two forms differ in who owns the result: one hands the
// caller a string to free, the other a pointer to keep hands off.
TEST(ServerIdentifiersTest, BothFormsGiveTheSameTextsBeforeAndAfterALoad) {
    ASSERT_TRUE(module().open()) << module().error().toStdString();
    const struct {
        const char* com;
        const char* wide;
        const char* text;
    } cases[] = {
        {"getServerGuidNet", "getServerGuidNetW", "{1698A059-A84B-4108-B31F-8D5F2BA04AAF}"},
        {"getServerNameNet", "getServerNameNetW", "WNmPlinzBD.WNmPlinz"},
        {"getServerPublicT", "getServerPublicTW", "5c1e09d4b7f3a862"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.com);
        auto com = reinterpret_cast<ServerTextFunction>(module().symbol(c.com));
        auto wide = reinterpret_cast<ServerTextWFunction>(module().symbol(c.wide));
        // A missing export ends the test here instead of calling through a null pointer.
        ASSERT_TRUE(com && wide);
        // The variable goes in already holding a string, so the call has to replace a value and
        // not merely fill an empty variable.
        char16_t* held = zx::allocComString(QStringLiteral("anterior"));
        com(&held);  // what the variable held is released first
        EXPECT_EQ(zx::comStringToQString(held), QString::fromLatin1(c.text));
        // The text returned by this form belongs to the caller, who has to free it.
        zxSysFreeString(held);
        const char16_t* constant = nullptr;
        wide(&constant);
        EXPECT_EQ(QString::fromUtf16(constant), QString::fromLatin1(c.text));
        const char16_t* again = nullptr;
        wide(&again);
        // Compares addresses, not characters: a second call must return the same buffer, which is
        // why nothing is freed here.
        EXPECT_EQ(again, constant) << "the W form points at the module's own copy";
    }
}

// Loads with the wide form, notes every session variable, unloads, loads again with COM strings
// and expects the same values.
TEST_F(ModuleLoad, BothLoadFormsLeaveTheSameSessionVariables) {
    const char* variables[] = {
        "gStProtocolo",     "gStDatoLogin0",    "gStServidorApp", "gStArgUsuario", "gStArgLogin2",
        "gStCondicion",     "gStCliVersion",    "gStCliDate",     "gStServerGUID", "gStServerName",
        "gStServerGUIDNet", "gStServerNameNet", "gStPublicToken", "gStCodUsua",    "gStCodEmpr",
        "gStTipoUsua",      "gStPermisos"};
    SessionArguments session =
        shell::test::demoSession(QStringLiteral("CLERK"), QStringLiteral("1C"), address);
    // The quotes and the extra word make both load forms go through the splitting of the condition
    // argument.
    session.condicion = QStringLiteral("\"AND cod_empl = 5\" extra");
    ASSERT_NE(load(session), nullptr);
    QStringList wide;
    for (const char* name : variables) {
        wide << sessionText(name);
    }
    // Unloading first lets the second load begin without a form left over from the first one.
    module().unload();
    ASSERT_NE(load(session, /*comStrings=*/true), nullptr);
    for (int i = 0; i < int(std::size(variables)); ++i) {
        SCOPED_TRACE(variables[i]);
        EXPECT_EQ(sessionText(variables[i]), wide.at(i));
    }
    // Fixed values are needed as well, because two loads that both left a variable empty would
    // still agree with each other.
    EXPECT_EQ(sessionText("gStServerGUID"),
              QStringLiteral("{D1C703B7-6F8F-401E-81A5-8A01B16B21B8}"));
    EXPECT_EQ(sessionText("gStServerName"), QStringLiteral("WNmPlinz.WNmPlinzDmr"));
    EXPECT_EQ(sessionText("gStServidorApp"), address);
    EXPECT_EQ(sessionText("gStCliVersion"), QStringLiteral("19.0.1.3"));
}

// A quoted group counts as one token, and a token qualifies when it begins with AND in either
// letter case, so ANDx does. Words that do not qualify go to gSlParametros. A later qualifying
// token, like the quoted one in the third case, ends up in neither place. A blank argument is kept
// as it is.
TEST_F(ModuleLoad, ConditionArgumentKeepsTheFirstAndTokenAndListsTheRest) {
    const struct {
        const char* argument;
        const char* condition;
        QStringList rest;
    } cases[] = {
        {"\"AND cod_empl = 5\" extra", "AND cod_empl = 5", {QStringLiteral("extra")}},
        {"and x", "and", {QStringLiteral("x")}},
        {"uno ANDx \"and dos\"", "ANDx", {QStringLiteral("uno")}},
        {"   ", "   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        SessionArguments session =
            shell::test::demoSession(QStringLiteral("CLERK"), QStringLiteral("1C"), address);
        session.condicion = QString::fromLatin1(c.argument);
        // Starts the list empty, so the comparison sees only what this load adds.
        shell::test::moduleVariable<QStringList>("gSlParametros").clear();
        ASSERT_NE(load(session), nullptr);
        EXPECT_EQ(sessionText("gStCondicion"), QString::fromLatin1(c.condition));
        EXPECT_EQ(shell::test::moduleVariable<QStringList>("gSlParametros"), c.rest);
        module().unload();
    }
}

// Covers both shapes of the argument: version and date together, then a version alone.
TEST_F(ModuleLoad, VersionArgumentSplitsAtTheFirstSemicolonAndTheDateTakesTheServerFormat) {
    ASSERT_NE(loadAs(QStringLiteral("CLERK")), nullptr);
    EXPECT_EQ(sessionText("gStCliVersion"), QStringLiteral("19.0.1.3"));
    // The demo server's date format is day first, so the text reads the same.
    EXPECT_EQ(sessionText("gStCliDate"), QStringLiteral("27/11/2019 10:00:00"));
    module().unload();

    SessionArguments session =
        shell::test::demoSession(QStringLiteral("CLERK"), QStringLiteral("1C"), address);
    // With no semicolon the whole text is the version and the date stays empty.
    session.versionFecha = QStringLiteral("2.0");
    ASSERT_NE(load(session), nullptr);
    EXPECT_EQ(sessionText("gStCliVersion"), QStringLiteral("2.0"));
    EXPECT_EQ(sessionText("gStCliDate"), QString());
}

// The height is the first argument. The form's limits are 18 less in height and 2 less in width,
// so 600 and 800 become 582 and 798.
TEST_F(ModuleLoad, ResizeLimitsTheFormAndDoesNothingOnceUnloaded) {
    ASSERT_NE(loadAs(QStringLiteral("CLERK")), nullptr);
    module().resize(600, 800);
    EXPECT_EQ(form->maximumHeight(), 582);
    EXPECT_EQ(form->maximumWidth(), 798);
    module().resizeFromText(QStringLiteral("500"), QStringLiteral("700"));
    EXPECT_EQ(form->maximumHeight(), 482);
    EXPECT_EQ(form->maximumWidth(), 698);
    // The text is converted before any limit changes, so the maximum height is still 482 after the
    // exception.
    EXPECT_THROW(module().resizeFromText(QStringLiteral("alto"), QStringLiteral("700")),
                 zx::ConversionError);
    EXPECT_EQ(form->maximumHeight(), 482);
    // 18 - 18 leaves a height of 0, which lifts the limit (QWIDGETSIZE_MAX is Qt's value for none)
    // instead of squeezing the form to nothing.
    module().resizeHeight(18);
    EXPECT_EQ(form->maximumHeight(), QWIDGETSIZE_MAX);

    // A QPointer turns null when its object is destroyed, so the check after the unload shows that
    // the form is already gone when the call returns.
    QPointer<QWidget> watched = form;
    module().unload();
    EXPECT_TRUE(watched.isNull());
    module().unload();  // a second unload finds no module
    // With no form left, both resize calls must simply return, and the module's two pointers must
    // stay null.
    module().resize(600, 800);
    module().resizeFromText(QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_TRUE(shell::test::moduleVariable<QPointer<QObject>>("gDtmModulo").isNull());
    EXPECT_TRUE(shell::test::moduleVariable<QPointer<QObject>>("gFrmModulo").isNull());
}

// A second load replaces what the module points at without destroying the first form, so the
// unload that follows reaches only the second.
TEST_F(ModuleLoad, ASecondLoadWithoutUnloadMakesANewFormAndKeepsTheFirst) {
    QPointer<QWidget> first = loadAs(QStringLiteral("CLERK"));
    ASSERT_FALSE(first.isNull());
    QPointer<QWidget> second = loadAs(QStringLiteral("CLERK"));
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first, second);
    EXPECT_EQ(shell::test::moduleVariable<QPointer<QObject>>("gFrmModulo").data(), second.data());
    module().unload();
    EXPECT_TRUE(second.isNull());
    // The first pair stays with the application object.
    EXPECT_FALSE(first.isNull());
    // The unload did not touch the first form, so the test has to delete it itself.
    delete first.data();
}

}  // namespace
