// Runs that cannot give the month's slips end with a clear message and their
// own exit status, and leave the output folder as it was.

#include <QTcpServer>

#include "host/batch_hook.h"
#include "tests/end_to_end/menu_batch.h"

namespace {

using end_to_end::Login;

// A loopback port where nothing listens.
QString deadServer() {
    // Port 0 lets the system pick a free port, and closing the probe releases it, so a later
    // connection to that address should be refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

enum class Script { BothLayouts, EmptyPeriod, FailsAfterAnExport, Unreadable };

struct FailureCase {
    const char* what;
    const char* user;
    const char* company;
    const char* password;  // null: the demo password
    // False sends the login to the dead port instead of the demo server.
    bool serverRunning;
    Script script;
    int exitCode;
    // Looked for inside the error output, so other text may surround it.
    const char* message;
};

// The exit status tells how far the run came: refused before the program opened, nothing to
// export, a step failing midway, or a script that could not be read.
const FailureCase kCases[] = {
    {"wrong password", "CLERK", "1C", "not-the-password", true, Script::BothLayouts,
     batch_exit::kNotOpened, "Usuario o contraseña incorrectos"},
    {"server not running", "CLERK", "1C", nullptr, false, Script::BothLayouts,
     batch_exit::kNotOpened, "No se pudo conectar con el servidor de aplicaciones"},
    {"company the user may not see", "CLERK", "3C", nullptr, true, Script::BothLayouts,
     batch_exit::kNotOpened, "el usuario CLERK no tiene derechos sobre la empresa 3"},
    {"company of another user", "DIRECT", "1D", nullptr, true, Script::BothLayouts,
     batch_exit::kNotOpened, "el usuario DIRECT no tiene derechos sobre la empresa 1"},
    {"no right on the program", "NORIGHT", "1C", nullptr, true, Script::BothLayouts,
     batch_exit::kNotOpened, "El usuario No Tiene Permisos Para Acceder Al programa"},
    {"empty period", "CLERK", "1C", nullptr, true, Script::EmptyPeriod,
     batch_exit::kNothingToExport,
     "no hay desprendibles que exportar: el informe no tiene registros para la selección y el "
     "período 01/01/2000 - 31/01/2000"},
    {"a step fails after the first export", "CLERK", "1C", nullptr, true,
     Script::FailsAfterAnExport, batch_exit::kStepFailed,
     "no hay un botón ni una opción de menú con ese nombre"},
    {"unreadable script", "CLERK", "1C", nullptr, true, Script::Unreadable, batch_exit::kBadScript,
     "orden desconocida «print»"},
};

QStringList scriptFor(Script script, const QString& folder) {
    const QString vouchers = folder + QStringLiteral("/comprobantes.pdf");
    const QString pages = folder + QStringLiteral("/paginas.pdf");
    switch (script) {
        case Script::BothLayouts:
            return end_to_end::bothLayoutsScript(vouchers, pages);
        case Script::EmptyPeriod:
            // The dates are typed before the shared script makes its selection, so the selection
            // is made for a month without slips. The expected message quotes this same period.
            return QStringList{QStringLiteral("type EdtFechaInicial 01/01/2000"),
                               QStringLiteral("type EdtFechaFinal 31/01/2000")} +
                   end_to_end::bothLayoutsScript(vouchers, pages);
        case Script::FailsAfterAnExport:
            // The first five lines run up to the first close-preview, so one export has already
            // been carried out when the unknown button fails. The count must follow any change to
            // bothLayoutsScript.
            return end_to_end::bothLayoutsScript(vouchers, pages).mid(0, 5) +
                   QStringList{QStringLiteral("click BitBtnNoExiste")};
        case Script::Unreadable:
            return {QStringLiteral("print everything")};
    }
    return {};
}

TEST(BatchFailures, EndWithTheirMessageAndStatusAndWriteNothing) {
    zx::test::DemoServer& server = zx::test::DemoServer::shared(zx::test::Backend::SQLite);
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString dead = deadServer();
    for (const FailureCase& c : kCases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        // A file of an earlier run stays as it was.
        {
            // The name is that of the first export, so a run that wrote too early would overwrite
            // it. The block closes the file, which flushes it to disk before the program starts.
            QFile earlier(out.filePath(QStringLiteral("comprobantes.pdf")));
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier run");
        }
        Login login;
        login.server = c.serverRunning ? server.address() : dead;
        login.user = QString::fromLatin1(c.user);
        login.company = QString::fromLatin1(c.company);
        // A null password keeps the default that Login already holds.
        if (c.password) {
            login.password = QString::fromLatin1(c.password);
        }
        const auto run = end_to_end::runMenu(login, scriptFor(c.script, out.path()));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // Hidden entries are listed too, so a leftover temporary file fails the test just as a
        // stray paginas.pdf would.
        EXPECT_EQ(end_to_end::entriesOf(out.path()),
                  QStringList{QStringLiteral("comprobantes.pdf")});
        QFile earlier(out.filePath(QStringLiteral("comprobantes.pdf")));
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("earlier run"));
    }
}

}  // namespace
