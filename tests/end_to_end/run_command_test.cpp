// The README's run command on a machine without a display, on the build
// this test belongs to.

#include <QDate>
#include <QRegularExpression>
#include <QTcpSocket>

#include "tests/end_to_end/menu_batch.h"

namespace {

// The script runs as a child process under bash with a temporary home, and the test judges it from
// outside: exit code, files in the output folder, printed text and the state of the port
// afterwards.
TEST(RunCommand, WritesBothLayoutsOfTheMonthAndStopsTheServer) {
    QTemporaryDir home;
    QTemporaryDir out;
    ASSERT_TRUE(home.isValid() && out.isValid());
    QProcessEnvironment env = end_to_end::quietEnvironment(home);
    env.insert(QStringLiteral("BUILD_DIR"), QStringLiteral(ZX_BUILD_DIR));
    const auto run = end_to_end::runProgram(
        QStringLiteral("bash"),
        {QStringLiteral(ZX_SOURCE_DIR "/scripts/run.sh"), QStringLiteral("--no-install"),
         QStringLiteral("--no-build"), QStringLiteral("--out"), out.path()},
        env);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();

    // For a run in March 2024 the names are desprendibles-2024-03-comprobantes.pdf and
    // desprendibles-2024-03-paginas.pdf. The list is compared as a whole, so an extra entry, a
    // missing one or another order fails.
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    const QStringList files{QStringLiteral("desprendibles-%1-comprobantes.pdf").arg(month),
                            QStringLiteral("desprendibles-%1-paginas.pdf").arg(month)};
    EXPECT_EQ(end_to_end::entriesOf(out.path()), files);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString text = end_to_end::pdfText(out.filePath(file));
        EXPECT_TRUE(text.contains(QStringLiteral("INDUSTRIAS ANDINAS DEL VALLE S.A.")));
        EXPECT_TRUE(text.contains(QStringLiteral("Neto a Pagar")));
    }

    // The server it started is gone.
    const auto port =
        QRegularExpression(QStringLiteral("wnmplinz-server on 127\\.0\\.0\\.1:(\\d+)"))
            .match(run.out);
    // The port is known only from the printed text. Without a match the captured text would be
    // empty and convert to port 0, so the test stops before probing.
    ASSERT_TRUE(port.hasMatch()) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("run: server stopped")));
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port.captured(1).toUShort());
    EXPECT_FALSE(probe.waitForConnected(2000));
}

}  // namespace
