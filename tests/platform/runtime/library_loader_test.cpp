/*
 * Checks how Windows library names are mapped to shared object names, and how those libraries are
 * found, opened and searched for exports. The loading tests need libZxProbe.so in one of the
 * search folders; one of them copies it under a new name to test the folder given by
 * ZX_LIBRARY_PATH.
 */
#include "platform/runtime/library_loader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/platform/runtime/qstring_printer.h"

namespace zx {
namespace {

TEST(LibraryLoader, MapsWindowsNames) {
    // The folder and the .dll ending are dropped, whatever the case of the ending, then "lib" and
    // ".so" are added. A name already in that form is unchanged.
    struct Case {
        const char* windows;
        const char* expected;
    } const cases[] = {
        {"ZxError.dll", "libZxError.so"},
        {"ZxParams.DLL", "libZxParams.so"},
        {"c:\\Varsil\\Version\\ZxError.dll", "libZxError.so"},
        {"ZxError", "libZxError.so"},
        {"libZxError.so", "libZxError.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(libraryFileName(QString::fromUtf8(c.windows)), QString::fromUtf8(c.expected));
    }
}

using Answer = int (*)();

TEST(LibraryLoader, LoadsASiblingNextToTheRuntime) {
    LibraryHandle library = loadLibrary(QStringLiteral("ZxProbe.dll"));
    ASSERT_NE(library, nullptr) << lastLibraryError().toStdString();
    auto answer = findExportAs<Answer>(library, "zxProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(findExport(library, "PGnMostrarError"), nullptr);
    EXPECT_EQ(loadLibrary(QStringLiteral("ZxProbe.dll")), library);  // the same handle
}

TEST(LibraryLoader, LooksInTheFoldersOfTheEnvironment) {
    QTemporaryDir dir;
    QString source;
    for (const QString& folder : librarySearchFolders()) {
        if (QFile::exists(folder + QStringLiteral("/libZxProbe.so"))) {
            source = folder + QStringLiteral("/libZxProbe.so");
        }
    }
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(QFile::copy(source, dir.filePath(QStringLiteral("libZxOtra.so"))));
    // Failing before the variable is set proves that the later success comes from the added
    // folder.
    EXPECT_EQ(loadLibrary(QStringLiteral("ZxOtra.dll")), nullptr);
    EXPECT_FALSE(lastLibraryError().isEmpty());
    qputenv("ZX_LIBRARY_PATH", dir.path().toUtf8());
    // The environment folder comes first, and the variable takes effect without a restart.
    EXPECT_EQ(librarySearchFolders().value(0), dir.path());
    LibraryHandle library = loadLibrary(QStringLiteral("ZxOtra.dll"));
    // Unset before the assertion, which leaves the test on failure and would let the variable
    // reach later tests.
    qunsetenv("ZX_LIBRARY_PATH");
    ASSERT_NE(library, nullptr) << lastLibraryError().toStdString();
    EXPECT_NE(findExport(library, "zxProbeAnswer"), nullptr);
}

TEST(LibraryLoader, AMissingLibraryGivesNoHandle) {
    EXPECT_EQ(loadLibrary(QStringLiteral("ZxNoExiste.dll")), nullptr);
    EXPECT_FALSE(lastLibraryError().isEmpty());
    // A null handle is accepted and gives no export.
    EXPECT_EQ(findExport(nullptr, "GetParams"), nullptr);
}

}  // namespace
}  // namespace zx
