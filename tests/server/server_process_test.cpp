// The server program itself: how it starts, refuses and stops.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/demo_server.h"

namespace {

TEST(ServerProcess, RefusesADatabaseFileThatDoesNotExistAndCreatesNothing) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("nomina.db");
    QProcess server;
    // Merges standard error into standard output, so readAll() finds the message whichever one the
    // server writes it to.
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(zx::test::serverProgram(), {"--db", missing, "--port", "0"});
    // A server that started in spite of the missing file would keep running, and the wait would
    // fail after 20 seconds.
    ASSERT_TRUE(server.waitForFinished(20000));
    EXPECT_NE(server.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(server.readAll());
    EXPECT_TRUE(output.contains("no existe")) << output.toStdString();
    EXPECT_TRUE(output.contains(missing)) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(ServerProcess, RefusesAFileThatIsNoPayroll) {
    QTemporaryDir dir;
    const QString other = dir.filePath("otra.db");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database at all");
    // Closing flushes the text to disk before the server looks at the file.
    file.close();
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(zx::test::serverProgram(), {"--db", other, "--port", "0"});
    ASSERT_TRUE(server.waitForFinished(20000));
    EXPECT_NE(server.exitCode(), 0);
    // The text written above has 21 characters, so an unchanged size shows that the server added
    // nothing to the file.
    EXPECT_EQ(QFileInfo(other).size(), qint64(21));
}

TEST(ServerProcess, RefusesBadSettings) {
    // A port above 65535, no threads, an unknown option and an option without its value.
    const QStringList bad[] = {{"--port", "70000"}, {"--threads", "0"}, {"--bogus", "1"}, {"--db"}};
    for (const QStringList& args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess server;
        server.start(zx::test::serverProgram(), args);
        ASSERT_TRUE(server.waitForFinished(20000));
        // Bad settings have an exit code of their own, 2, where the tests with bad files accept
        // any code but 0.
        EXPECT_EQ(server.exitCode(), 2);
    }
}

// A text libpq would misread must not send the server to its default database.
TEST(ServerProcess, RefusesAMalformedPostgresConnectionText) {
    // In turn: no equals sign after host, a quote that is not closed, and a port that is not a
    // number.
    const QString bad[] = {"host 127.0.0.1 dbname=nomina", "host='127.0.0.1 dbname=nomina",
                           "host=127.0.0.1 port=abc dbname=nomina"};
    for (const QString& text : bad) {
        SCOPED_TRACE(text.toStdString());
        QProcess server;
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(zx::test::serverProgram(), {"--pg", text, "--port", "0"});
        ASSERT_TRUE(server.waitForFinished(20000));
        EXPECT_NE(server.exitCode(), 0);
        const QString output = QString::fromLocal8Bit(server.readAll());
        EXPECT_TRUE(output.contains("cadena de conexión")) << output.toStdString();
    }
}

TEST(ServerProcess, StopsCleanlyOnSigterm) {
    // Few employees keep the seeding short.
    zx::test::DemoServer server(zx::test::Backend::SQLite, {.employees = 5});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The address in the output must carry the same port that server.port() reports.
    EXPECT_TRUE(server.output().contains("127.0.0.1:" + QString::number(server.port())));
    server.stop();
    EXPECT_FALSE(server.running());
    // The server writes this word itself, so a process that was simply killed would not leave it
    // in the output.
    EXPECT_TRUE(server.output().contains("detenido")) << server.output().toStdString();
}

}  // namespace
