/*
 * Checks how parseHostOptions turns a settings file and command-line arguments into session
 * fields, and how it turns bad arguments into an error text. The accepting tests write a small ini
 * file into a temporary directory, pass its path after --settings and read the options of the
 * result. The refusing test expects no options and a reason instead. The argument lists start with
 * the program name, as argv does.
 */
#include "host/host_options.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextStream>

namespace {

TEST(HostOptionsTest, SessionStringsComeFromTheSettingsFileAndTheCommandLineWins) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sesion.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The stream is a temporary: it is destroyed at the end of this statement and flushes its
    // buffer then, so the text has left it before the file is closed.
    QTextStream(&file) << "[Sesion]\nProtocolo=HTTP\nServidor=127.0.0.1:9000\nUsuario=CLERK\n"
                          "Clave=secreta\nEmpresaTipo=1C\nVersionFecha=\"19.0;27/11/2019\"\n"
                          "Condicion=\"AND cod_empl IN (1,2)\"\n";
    file.close();
    const HostOptionsResult parsed = parseHostOptions(
        {QStringLiteral("zxmenu"), QStringLiteral("--settings"), path, QStringLiteral("--user"),
         QStringLiteral("ADMIN"), QStringLiteral("--exit-after-load")});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    const SessionArguments& s = parsed.options->session;
    EXPECT_EQ(s.protocolo, QStringLiteral("HTTP"));
    EXPECT_EQ(s.servidor, QStringLiteral("127.0.0.1:9000"));
    EXPECT_EQ(s.usuario, QStringLiteral("ADMIN"));
    EXPECT_EQ(s.login2, QStringLiteral("secreta"));
    EXPECT_EQ(s.empresaTipo, QStringLiteral("1C"));
    // In the file this value and the condition stand between double quotes, and the pair that
    // encloses the whole value is taken off. A value with more text after its closing quote keeps
    // both quotes, as the first row of the next test shows.
    EXPECT_EQ(s.versionFecha, QStringLiteral("19.0;27/11/2019"));
    EXPECT_EQ(s.condicion, QStringLiteral("AND cod_empl IN (1,2)"));
    EXPECT_TRUE(parsed.options->exitAfterLoad);
    EXPECT_TRUE(parsed.options->leaveMarker);
}

// Each value is the rest of its line after "=": quotes inside, blanks after
// commas, a ";" and anything after it stay as written.
TEST(HostOptionsTest, SettingsValuesAreReadAsWritten) {
    // The member pointer lets one loop check different session fields. The row "Clave=a=b,c" must
    // give "a=b,c" in login2, so only the first "=" separates key from value.
    const struct {
        const char* line;
        QString SessionArguments::*field;
        const char* value;
    } cases[] = {
        {"Condicion=\"AND cod_empl = 5\" extra", &SessionArguments::condicion,
         "\"AND cod_empl = 5\" extra"},
        {"Condicion=AND cod_empl IN (1, 2)", &SessionArguments::condicion,
         "AND cod_empl IN (1, 2)"},
        {"VersionFecha=19.0;27/11/2019 10:00:00", &SessionArguments::versionFecha,
         "19.0;27/11/2019 10:00:00"},
        {"Servidor=127.0.0.1:9000 ; principal", &SessionArguments::servidor,
         "127.0.0.1:9000 ; principal"},
        {"Usuario=CLERK#1", &SessionArguments::usuario, "CLERK#1"},
        {"Clave=a=b,c", &SessionArguments::login2, "a=b,c"},
        {"VersionFecha=", &SessionArguments::versionFecha, ""},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString path = dir.filePath(QStringLiteral("sesion.ini"));
        QFile file(path);
        // The rows share one path, so the file has to start empty each time; the tail of a longer
        // earlier line would otherwise be read as well.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The lines end in CR LF, so the comparison also shows that no carriage return stays on a
        // value, not even on the empty VersionFecha.
        file.write(QByteArray("[Sesion]\r\n") + c.line + "\r\n");
        file.close();
        const HostOptionsResult parsed =
            parseHostOptions({QStringLiteral("zxmenu"), QStringLiteral("--settings"), path});
        ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
        EXPECT_EQ(parsed.options->session.*c.field, QString::fromUtf8(c.value));
    }
}

TEST(HostOptionsTest, BadCommandLinesAreRefusedWithTheReason) {
    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{QStringLiteral("--password"), QStringLiteral("x")}, "línea de órdenes"},
        {{QStringLiteral("--login2"), QStringLiteral("x")}, "línea de órdenes"},
        {{QStringLiteral("--server")}, "Falta el valor de --server"},
        {{QStringLiteral("--colour")}, "Opción desconocida: --colour"},
        {{QStringLiteral("--settings"), QStringLiteral("/no/such/file.ini")}, "No existe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const HostOptionsResult parsed =
            parseHostOptions(QStringList{QStringLiteral("zxmenu")} + c.arguments);
        EXPECT_FALSE(parsed.options);
        // The reasons in the table are fragments of the message, and they hold accented letters,
        // hence contains and fromUtf8.
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.reason)))
            << parsed.error.toStdString();
    }
}

}  // namespace
