#include "platform/runtime/suite_paths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "tests/platform/runtime/qstring_printer.h"

namespace zx {
namespace {

class SuitePathsTest : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = qgetenv("VARSIL_ROOT");
        qputenv("VARSIL_ROOT", root_.path().toUtf8());
        QDir(root_.path()).mkpath(QStringLiteral("Version"));
        QDir(root_.path()).mkpath(QStringLiteral("Ayudas/NM"));
    }
    void TearDown() override {
        if (previous_.isEmpty()) {
            qunsetenv("VARSIL_ROOT");
        } else {
            qputenv("VARSIL_ROOT", previous_);
        }
    }

    QTemporaryDir root_;
    QByteArray previous_;
};

TEST_F(SuitePathsTest, MapsWindowsPathsUnderTheRoot) {
    const QString root = root_.path();
    struct Case {
        const char* windows;
        QString expected;
    } const cases[] = {
        {"c:\\Varsil\\Version\\textos.ini", root + "/Version/textos.ini"},
        {"C:\\VARSIL\\VERSION\\help.ini", root + "/Version/help.ini"},
        {"c:/varsil/version/textos.ini", root + "/Version/textos.ini"},
        {"\\Varsil\\ayudas\\nm\\nomina.chm", root + "/Ayudas/NM/nomina.chm"},
        {"d:\\Otros\\a.txt", root + "/Otros/a.txt"},
        {"c:\\Varsil\\..\\..\\etc\\passwd", root + "/etc/passwd"},
        {"c:\\Varsil", root},
        {"/tmp/already.ini", "/tmp/already.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(mapSuitePath(QString::fromUtf8(c.windows)), c.expected);
    }
}

TEST_F(SuitePathsTest, RootComesFromTheEnvironmentOrTheUserDataFolder) {
    EXPECT_EQ(varsilRoot(), QDir::cleanPath(root_.path()));
    qunsetenv("VARSIL_ROOT");
    EXPECT_TRUE(varsilRoot().endsWith(QStringLiteral("/varsil")));
}

}  // namespace
}  // namespace zx
