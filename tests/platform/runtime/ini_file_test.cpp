/*
 * Checks IniFile, which loads a file, answers reads from memory and puts changes on disk through
 * updateFile. The fixture writes raw bytes into a temporary folder and reads them back, so
 * comments, line order, line ends and encoding are compared exactly. The last tests make the save
 * fail through a missing folder, a read-only folder and a file size limit, and check that the
 * error names the file and no partial result remains.
 */
#include "platform/runtime/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "platform/runtime/exceptions.h"
#include "tests/platform/runtime/qstring_printer.h"

namespace zx {
namespace {

class IniFileTest : public testing::Test {
  protected:
    // The QFile closes when the function returns, so the bytes are flushed before a test opens the
    // path with IniFile.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("textos.ini")) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir_;
};

// The sample mixes a comment, spaces around a key and its value, an empty value, a quoted value
// and CRLF line ends. The byte 0xC9 followed by N is not valid UTF-8, so the file has to be read
// as Windows-1252.
const QByteArray kTextos =
    "; colores de la grilla\r\n"
    "[GRILLA]\r\n"
    "ColorFilaA=16777215\r\n"
    "  ColorFoco = 65535 \r\n"
    "\r\n"
    "[MONTO2]\r\n"
    "unidades=DOLARES\r\n"
    "terminal=\r\n"
    "formato_centavo=\"U/100\"\r\n"
    "Centavos=C\xc9NTIMOS\r\n";

TEST_F(IniFileTest, ReadsSectionsAndKeysWithoutRegardToCase) {
    const IniFile ini(write(kTextos));
    // A key that is present but empty gives the empty string, while a missing key or section gives
    // the default PESO. Quotes around a value are removed when reading.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } const cases[] = {
        {"GRILLA", "ColorFilaA", "16777215"}, {"grilla", "COLORFILAA", "16777215"},
        {"Grilla", "colorfoco", "65535"},     {"MONTO2", "Unidades", "DOLARES"},
        {"monto2", "terminal", ""},           {"MONTO2", "formato_centavo", "U/100"},
        {"MONTO2", "unidad", "PESO"},         {"MONTO3", "unidades", "PESO"},
        {"MONTO2", "centavos", "CÉNTIMOS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.key);
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                 QStringLiteral("PESO")),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("monto2")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("MONTO")));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("MONTO2"), QStringLiteral("TERMINAL")));
    // Lookups ignore case, but the lists return names in the spelling and order of the file.
    EXPECT_EQ(ini.sections(), QStringList({"GRILLA", "MONTO2"}));
    EXPECT_EQ(ini.keys(QStringLiteral("grilla")), QStringList({"ColorFilaA", "ColorFoco"}));
}

TEST_F(IniFileTest, ReadsNumbersAndFlagsWithDefaults) {
    // A number must be valid as a whole: "12x" gives the default 7, not 12. Hexadecimal with 0x is
    // accepted, so 0x10 reads as 16.
    const IniFile ini(write("[A]\nn=-16777211\nh=0x10\nbad=12x\nyes=1\nno=0\n"));
    EXPECT_EQ(ini.readInteger("A", "n", 0), -16777211);
    EXPECT_EQ(ini.readInteger("A", "h", 0), 16);
    EXPECT_EQ(ini.readInteger("A", "bad", 7), 7);
    EXPECT_EQ(ini.readInteger("A", "missing", 9), 9);
    EXPECT_TRUE(ini.readBool("A", "yes", false));
    EXPECT_FALSE(ini.readBool("A", "no", true));
    EXPECT_TRUE(ini.readBool("A", "missing", true));
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
    // A file that does not exist is no error when loading; each read then falls back to its
    // default.
    const IniFile ini(dir_.filePath(QStringLiteral("none.ini")));
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString("MONTO", "unidades", "PESOS"), QStringLiteral("PESOS"));
}

TEST_F(IniFileTest, RewritingKeepsCommentsOrderAndEncoding) {
    const QString path = write(kTextos);
    {
        IniFile ini(path);
        // The key is matched without regard to case and keeps the file's spelling, but its line is
        // written anew: the spaces around "ColorFoco = 65535" disappear.
        ini.writeInteger(QStringLiteral("grilla"), QStringLiteral("COLORFOCO"), 255);
        // A new key goes after the last key of its section and before the blank line, so the gap
        // between sections stays. A new section goes to the end of the file.
        ini.writeInteger(QStringLiteral("GRILLA"), QStringLiteral("ColorFilaB"), 0);
        ini.writeString(QStringLiteral("MONTO5"), QStringLiteral("unidades"),
                        QStringLiteral("EUROS"));
        ini.deleteKey(QStringLiteral("MONTO2"), QStringLiteral("terminal"));
        EXPECT_EQ(read(path), kTextos);  // nothing written before updateFile
        ini.updateFile();
    }
    EXPECT_EQ(read(path), QByteArray("; colores de la grilla\r\n"
                                     "[GRILLA]\r\n"
                                     "ColorFilaA=16777215\r\n"
                                     "ColorFoco=255\r\n"
                                     "ColorFilaB=0\r\n"
                                     "\r\n"
                                     "[MONTO2]\r\n"
                                     "unidades=DOLARES\r\n"
                                     "formato_centavo=\"U/100\"\r\n"
                                     "Centavos=C\xc9NTIMOS\r\n"
                                     "[MONTO5]\r\n"
                                     "unidades=EUROS\r\n"));
    const IniFile again(path);
    EXPECT_EQ(again.readInteger("GRILLA", "ColorFoco", 0), 255);
    EXPECT_EQ(again.readString("MONTO2", "Centavos", ""), QStringLiteral("CÉNTIMOS"));
}

TEST_F(IniFileTest, TextEncodingFollowsTheFile) {
    // The first two rows write the same text, so the difference in output comes from the encoding
    // of the original alone. The expected literals are split after the escape because a hex escape
    // would also swallow the "a" that follows.
    struct Case {
        QByteArray original;
        QString written;
        QByteArray expected;
    } const cases[] = {
        // Windows-1252 stays Windows-1252.
        {"[A]\nk=a\xf1o\n", QStringLiteral("señal"),
         "[A]\nk=se\xf1"
         "al\n"},
        // UTF-8 stays UTF-8.
        {"[A]\nk=a\xc3\xb1o\n", QStringLiteral("señal"),
         "[A]\nk=se\xc3\xb1"
         "al\n"},
        // A character beyond the code page needs UTF-8.
        {"[A]\nk=x\n", QStringLiteral("→"), "[A]\nk=\xe2\x86\x92\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.original.toStdString());
        const QString path = write(c.original, QStringLiteral("enc.ini"));
        IniFile ini(path);
        ini.writeString("A", "k", c.written);
        ini.updateFile();
        EXPECT_EQ(read(path), c.expected);
        // A fresh IniFile must detect the encoding of the output by itself, including the row that
        // switched to UTF-8.
        EXPECT_EQ(IniFile(path).readString("A", "k", ""), c.written);
    }
}

TEST_F(IniFileTest, EraseSectionRemovesItsLines) {
    const QString path = write(kTextos);
    IniFile ini(path);
    ini.eraseSection(QStringLiteral("monto2"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("MONTO2")));
    ini.updateFile();
    // The blank line above the erased header belongs to the section before it and stays. Untouched
    // lines keep their spacing, as ColorFoco shows.
    EXPECT_EQ(read(path), QByteArray("; colores de la grilla\r\n[GRILLA]\r\nColorFilaA=16777215\r\n"
                                     "  ColorFoco = 65535 \r\n\r\n"));
}

// Expects updateFile to raise a general error with the path in its message; returning normally
// counts as a failure.
void expectFailedWriteNamesTheFile(IniFile& ini) {
    try {
        ini.updateFile();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(ini.fileName())) << error.what();
        EXPECT_EQ(error.kind(), ErrorKind::General);
    }
}

TEST_F(IniFileTest, FailedWriteIntoAMissingFolderRaises) {
    IniFile ini(dir_.filePath(QStringLiteral("Version/textos.ini")));
    ini.writeString("GRILLA", "ColorFoco", "1");
    expectFailedWriteNamesTheFile(ini);
    EXPECT_FALSE(QFile::exists(ini.fileName()));
    EXPECT_EQ(ini.readString("GRILLA", "ColorFoco", ""), QStringLiteral("1"));  // still in memory
}

TEST_F(IniFileTest, FailedWriteInAReadOnlyFolderLeavesTheFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const QString path = write(kTextos);
    IniFile ini(path);
    ini.writeString("GRILLA", "ColorFoco", "1");
    // Without write permission on the folder no new file can be created there, although textos.ini
    // itself is still writable. The save must therefore fail instead of falling back to
    // overwriting the file in place.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    expectFailedWriteNamesTheFile(ini);
    // Write permission is given back so that the temporary folder can be removed afterwards.
    QFile::setPermissions(dir_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(read(path), kTextos);
}

TEST_F(IniFileTest, WriteThatFailsHalfwayLeavesTheFile) {
    // A file size limit makes the write fail part way, also for root.
    const QString path = write(kTextos);
    IniFile ini(path);
    // 4096 characters go well past the 1024-byte limit set below, so the save cannot complete.
    ini.writeString("GRILLA", "Largo", QString(4096, QLatin1Char('x')));
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that IniFile can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Lowering just the soft limit lets the process raise it again without special rights.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is stored and checked after the limit is restored, because the limit applies to
    // any file the process writes, including a test report.
    bool raised = false;
    try {
        ini.updateFile();
    } catch (const Error& error) {
        raised = error.message().contains(path);
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(read(path), kTextos);
    // A temporary file left behind by the failed save would show up in this list.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList({"textos.ini"}));
}

}  // namespace
}  // namespace zx
