/*
 * Checks which words MontoEscrito puts around an amount, depending on the INI file of texts and on
 * the company in gSmEmpresa. Most tests write the file through the fixture and compare the
 * complete result, blanks included, because an empty word still leaves its separators. Together
 * they tell apart three states: no file yet, a file without the wanted key, and a file that was
 * read earlier and is now gone.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <QFile>

#include "amount_words/monto_escrito.h"
#include "tests/amount_words/textos_fixture.h"

namespace {

using TextosIniTest = TextosFixture;

// The result for 1500.50 when a file exists but supplies none of the words.
const char* const kDefaultText = "UN MIL QUINIENTOS PESOS CON CINCUENTA CENTAVOS  MCTE *****";

// Without any file even the built-in words are absent and the cents appear as digits, unlike a
// file that merely lacks the section.
TEST_F(TextosIniTest, NoFileLeavesTheWordsEmpty) {
    EXPECT_EQ(MontoEscrito(1500.50).toStdString(), "UN MIL QUINIENTOS  CON 50    *****");
    EXPECT_EQ(MontoEscrito(0).toStdString(), "CERO  ");
}

// Company 1 reads the section without a number, so NUNCA must not appear; company 0 does have its
// own numbered section. Company 4 has none and gets the built-in PESOS.
TEST_F(TextosIniTest, SectionFollowsTheCompany) {
    writeTextos(
        "[MONTO]\nunidades=PESOS1\n"
        "[MONTO0]\nunidades=PESOS0\n"
        "[MONTO1]\nunidades=NUNCA\n"
        "[MONTO2]\nunidades=PESOS2\n"
        "[MONTO3]\nunidades=PESOS3\n"
        "[MONTO12]\nunidades=PESOS12\n");
    struct Case {
        qint16 company;
        const char* text;
    };
    const Case cases[] = {
        {0, "DIEZ PESOS0  MCTE *****"},   {1, "DIEZ PESOS1  MCTE *****"},
        {2, "DIEZ PESOS2  MCTE *****"},   {3, "DIEZ PESOS3  MCTE *****"},
        {12, "DIEZ PESOS12  MCTE *****"}, {4, "DIEZ PESOS  MCTE *****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        gSmEmpresa = c.company;
        EXPECT_EQ(MontoEscrito(10).toStdString(), c.text);
    }
}

// A missing key gives the built-in word, while a key present with no value gives an empty word.
// For formato_centavo, "U/100" turns 50 into "50/100", and an empty value leaves the plain digits.
TEST_F(TextosIniTest, KeysPresentMissingOrEmpty) {
    struct Case {
        const char* section;
        const char* text;
    };
    const Case cases[] = {
        {"", kDefaultText},
        {"terminal=USD\n", "UN MIL QUINIENTOS PESOS CON CINCUENTA CENTAVOS  USD *****"},
        {"Centavos=CTVS\nunidades=DOLARES\n",
         "UN MIL QUINIENTOS DOLARES CON CINCUENTA CTVS  MCTE *****"},
        // Letter case of keys does not matter, as in the suite's INI files.
        {"CENTAVOS=CTVS\n", "UN MIL QUINIENTOS PESOS CON CINCUENTA CTVS  MCTE *****"},
        {"formato_centavo=U/100\n", "UN MIL QUINIENTOS PESOS CON 50/100 CENTAVOS  MCTE *****"},
        {"terminal=\n", "UN MIL QUINIENTOS PESOS CON CINCUENTA CENTAVOS   *****"},
        {"unidades=\nCentavos=\n", "UN MIL QUINIENTOS  CON CINCUENTA   MCTE *****"},
        {"formato_centavo=\n", "UN MIL QUINIENTOS PESOS CON 50 CENTAVOS  MCTE *****"},
    };
    // Must match the [MONTO5] section written in the loop.
    gSmEmpresa = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        writeTextos(QByteArray("[GRILLA]\nColorFondo=0\n[MONTO5]\n") + c.section);
        EXPECT_EQ(MontoEscrito(1500.50).toStdString(), c.text);
    }
}

// An amount of 1 takes its word from unidad, not unidades, and the empty value is not replaced by
// a default.
TEST_F(TextosIniTest, EmptySingularWordIsKept) {
    writeTextos("[MONTO0]\nunidad=\n");
    EXPECT_EQ(MontoEscrito(1).toStdString(), "UN   MCTE *****");
}

// No reset happens between the two writes, so the second amount proves that the changed file is
// noticed.
TEST_F(TextosIniTest, ChangesShowInTheNextAmount) {
    writeTextos("[MONTO0]\nunidades=DOLARES\n");
    EXPECT_EQ(MontoEscrito(2).toStdString(), "DOS DOLARES  MCTE *****");
    writeTextos("[MONTO0]\nunidades=EUROS\n");
    EXPECT_EQ(MontoEscrito(2).toStdString(), "DOS EUROS  MCTE *****");
}

// Words already read survive the loss of the file, in contrast to the first test, where none was
// ever read.
TEST_F(TextosIniTest, VanishedFileKeepsTheLastWords) {
    writeTextos("[MONTO0]\nunidades=DOLARES\nterminal=USD\n");
    EXPECT_EQ(MontoEscrito(2).toStdString(), "DOS DOLARES  USD *****");
    ASSERT_TRUE(QFile::remove(textosPath()));
    EXPECT_EQ(MontoEscrito(2).toStdString(), "DOS DOLARES  USD *****");
}

TEST_F(TextosIniTest, FoundWhateverTheLetterCaseOnDisk) {
    // Both the folder and the file name get another letter case, so each must be matched without
    // regard to it.
    ASSERT_TRUE(QDir(root_.filePath("Version")).removeRecursively());
    ASSERT_TRUE(QDir(root_.path()).mkpath("VERSION"));
    QFile file(root_.filePath("VERSION/Textos.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[MONTO0]\nunidades=DOLARES\n");
    file.close();
    EXPECT_EQ(MontoEscrito(2).toStdString(), "DOS DOLARES  MCTE *****");
}

// A folder where the file should be is no file: the words stay as they are.
TEST_F(TextosIniTest, FolderInPlaceOfTheFile) {
    writeTextos("[MONTO0]\nunidades=DOLARES\n");
    EXPECT_EQ(MontoEscrito(2).toStdString(), "DOS DOLARES  MCTE *****");
    ASSERT_TRUE(QFile::remove(textosPath()));
    ASSERT_TRUE(QDir().mkpath(textosPath()));
    EXPECT_EQ(MontoEscrito(2).toStdString(), "DOS DOLARES  MCTE *****");
}

TEST_F(TextosIniTest, GarbageReadsAsNoSection) {
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    writeTextos(QByteArray("\xff\xfe\x00\x01\x02 garbage\r\n\x80\x81\x82\n", 20));
    EXPECT_EQ(MontoEscrito(1500.50).toStdString(), kDefaultText);
}

// Root reads every file, so as root the read is done as "nobody".
class AsUnprivilegedUser {
  public:
    AsUnprivilegedUser() {
        if (geteuid() == 0) {
            // The group is changed first, since after giving up root the process may no longer
            // change it. The destructor goes the other way round for the same reason.
            groupChanged_ = setegid(65534) == 0;
            userChanged_ = seteuid(65534) == 0;
        }
    }
    ~AsUnprivilegedUser() {
        if (userChanged_) {
            EXPECT_EQ(seteuid(0), 0);
        }
        if (groupChanged_) {
            EXPECT_EQ(setegid(0), 0);
        }
    }
    bool unprivileged() const { return geteuid() != 0; }

  private:
    bool groupChanged_ = false;
    bool userChanged_ = false;
};

TEST_F(TextosIniTest, UnreadableFileGivesTheDefaults) {
    writeTextos("[MONTO0]\nunidades=DOLARES\n");
    // The folders stay open to other users, so that only the file's own permissions can stop the
    // read.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(root_.path(), open));
    ASSERT_TRUE(QFile::setPermissions(root_.filePath("Version"), open));
    ASSERT_TRUE(QFile::setPermissions(textosPath(), QFileDevice::Permissions()));
    {
        // The inner scope brings root back before the permissions are restored, also when an
        // assertion leaves the test early.
        AsUnprivilegedUser user;
        ASSERT_TRUE(user.unprivileged());
        // Makes sure the file really cannot be opened; otherwise the defaults below would prove
        // nothing.
        ASSERT_FALSE(QFile(textosPath()).open(QIODevice::ReadOnly));
        EXPECT_EQ(MontoEscrito(1500.50).toStdString(), kDefaultText);
    }
    QFile::setPermissions(textosPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace
