#pragma once

// Runs the real zxmenu program in batch mode against a demo server, and reads
// the PDF files it writes back with poppler's tools.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include "tests/support/demo_server.h"
#include "tests/support/remote_session.h"

namespace end_to_end {

struct Login {
    QString server;  // "127.0.0.1:port"
    QString user = QStringLiteral("CLERK");
    QString company = QStringLiteral("1C");
    QString password = zx::test::demoPassword();
};

struct ProcessResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// A program's environment kept away from the user's own files: registry
// store, suite folder and run-time folder in a temporary folder; fixed
// number formats.
inline QProcessEnvironment quietEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZX_REGISTRY_FILE"), home.filePath(QStringLiteral("registry.json")));
    env.insert(QStringLiteral("VARSIL_ROOT"), home.filePath(QStringLiteral("varsil")));
    env.insert(QStringLiteral("ZX_LOCALE"), QStringLiteral("en_US"));
    QDir(home.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

inline ProcessResult runProgram(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& env, int timeoutMs = 300000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProcessResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("%1 did not finish in time").arg(program);
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// zxmenu --batch-script with the script's lines; the password goes through
// the environment, as zxmenu takes it.
inline ProcessResult runMenu(const Login& login, const QStringList& script) {
    QTemporaryDir home;
    const QString scriptPath = home.filePath(QStringLiteral("job.txt"));
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return {-1, {}, QStringLiteral("cannot write the script")};
    }
    file.write((script.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.close();
    QProcessEnvironment env = quietEnvironment(home);
    env.insert(QStringLiteral("ZXMENU_LOGIN2"), login.password);
    return runProgram(
        QStringLiteral(ZX_ZXMENU_PATH),
        {QStringLiteral("--server"), login.server, QStringLiteral("--user"), login.user,
         QStringLiteral("--company"), login.company, QStringLiteral("--login0"),
         QStringLiteral("menu"), QStringLiteral("--batch-script"), scriptPath},
        env);
}

// What a user does for the month's slips: select everything, then preview
// and export each layout.
inline QStringList bothLayoutsScript(const QString& vouchers, const QString& pages) {
    return {
        QStringLiteral("click DBQbe1 then BtnAceptar"),
        QStringLiteral("check ChkPagina off"),
        QStringLiteral("click BitBtnPrelimin"),
        QStringLiteral("export pdf ") + vouchers,
        QStringLiteral("close-preview"),
        QStringLiteral("check ChkPagina on"),
        QStringLiteral("click BitBtnPrelimin"),
        QStringLiteral("export pdf ") + pages,
        QStringLiteral("close-preview"),
    };
}

inline QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QLatin1String("Pages:"))) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return -1;
}

// Every entry of a folder, hidden ones included.
inline QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace end_to_end
