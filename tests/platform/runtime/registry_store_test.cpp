#include "platform/runtime/registry_store.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/runtime/exceptions.h"
#include "tests/platform/runtime/qstring_printer.h"

namespace zx {
namespace {

class RegistryStoreTest : public testing::Test {
  protected:
    QString path() const { return dir_.filePath(QStringLiteral("config/varsil/registry.json")); }
    QTemporaryDir dir_;
};

TEST_F(RegistryStoreTest, OpeningWithoutCreatingLeavesAMissingKeyMissing) {
    RegistryStore store(path());
    EXPECT_FALSE(store.keyExists(QStringLiteral("ZuVudIvadUri")));
    EXPECT_FALSE(store.openKey(QStringLiteral("ZuVudIvadUri"), false));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(store.openKey(QStringLiteral("Software\\Varsil\\Menu"), true));
    EXPECT_TRUE(store.keyExists(QStringLiteral("software\\varsil")));
    EXPECT_EQ(store.subKeys(QStringLiteral("Software")), QStringList({"Varsil"}));
    EXPECT_EQ(QFile::permissions(path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(RegistryStoreTest, ValuesSurviveInTheFileWithoutRegardToCase) {
    {
        RegistryStore store(path());
        ASSERT_TRUE(store.openKey(QStringLiteral("ZuVudIvadUri"), true));
        store.writeString(QStringLiteral("CusVerW"), QStringLiteral("marca-123"));
        store.writeInteger(QStringLiteral("Veces"), 3);
        store.writeBinary(QStringLiteral("Datos"), QByteArray("\x00\x01\xff", 3));
    }
    RegistryStore other(path());
    ASSERT_TRUE(other.openKey(QStringLiteral("zuvudivaduri"), false));
    EXPECT_EQ(other.readString(QStringLiteral("cusverw")), QStringLiteral("marca-123"));
    EXPECT_EQ(other.readInteger(QStringLiteral("VECES")), 3);
    EXPECT_EQ(other.readBinary(QStringLiteral("Datos")), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(other.valueType(QStringLiteral("Veces")), RegistryValueType::Integer);
    other.writeString(QStringLiteral("CUSVERW"), QString());
    EXPECT_EQ(RegistryStore(path()).openKey("ZuVudIvadUri", false), true);
    RegistryStore third(path());
    third.openKey(QStringLiteral("ZuVudIvadUri"), false);
    EXPECT_TRUE(third.valueExists(QStringLiteral("CusVerW")));
    EXPECT_EQ(third.readString(QStringLiteral("CusVerW")), QString());
    EXPECT_TRUE(third.deleteValue(QStringLiteral("cusverw")));
    EXPECT_FALSE(third.valueExists(QStringLiteral("CusVerW")));
}

TEST_F(RegistryStoreTest, AValueOfAnotherTypeRaisesTheRegistryError) {
    RegistryStore store(path());
    ASSERT_TRUE(store.openKey(QStringLiteral("ZuVudIvadUri"), true));
    store.writeInteger(QStringLiteral("CusVerW"), 7);
    try {
        store.readString(QStringLiteral("CusVerW"));
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid data type for 'CusVerW'"));
    }
    EXPECT_EQ(store.readInteger(QStringLiteral("CusVerW")), 7);  // left as it was
    EXPECT_EQ(store.readString(QStringLiteral("Missing")), QString());
    EXPECT_THROW(store.readInteger(QStringLiteral("Missing")), Error);
}

TEST_F(RegistryStoreTest, DeletingAKeyTakesItsSubKeys) {
    RegistryStore store(path());
    ASSERT_TRUE(store.openKey(QStringLiteral("A\\B\\C"), true));
    store.writeString(QStringLiteral("v"), QStringLiteral("x"));
    EXPECT_TRUE(store.deleteKey(QStringLiteral("a\\b")));
    EXPECT_FALSE(store.keyExists(QStringLiteral("A\\B\\C")));
    EXPECT_TRUE(store.keyExists(QStringLiteral("A")));
    EXPECT_FALSE(store.deleteKey(QStringLiteral("A\\B")));
}

TEST_F(RegistryStoreTest, ADamagedFileIsNotReplaced) {
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not json");
    file.close();
    RegistryStore store(path());
    EXPECT_FALSE(store.openKey(QStringLiteral("ZuVudIvadUri"), false));
    EXPECT_THROW(store.openKey(QStringLiteral("ZuVudIvadUri"), true), Error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not json"));
}

TEST(RegistryStoreFile, EnvironmentNamesTheFile) {
    qputenv("ZX_REGISTRY_FILE", "/tmp/zx-registry-test.json");
    EXPECT_EQ(RegistryStore::defaultFilePath(), QStringLiteral("/tmp/zx-registry-test.json"));
    qunsetenv("ZX_REGISTRY_FILE");
    EXPECT_TRUE(RegistryStore::defaultFilePath().endsWith(QStringLiteral("/varsil/registry.json")));
}

}  // namespace
}  // namespace zx
