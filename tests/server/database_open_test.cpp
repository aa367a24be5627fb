// Opening payroll databases from the settings' connection texts.

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "server/database_open.h"
#include "tests/server/seeded_payroll.h"

namespace zx::server {
namespace {

using zx::server::seeded::pgRequired;

// Connection strings as a setting holds them: libpq's keywords, quoted or
// not, or a URI; a malformed one fails before any connection is tried.
TEST(DatabaseOpenTest, PostgresConnectionStringForms) {
    const QString base = qEnvironmentVariable("ZX_TEST_PG");
    if (base.isEmpty()) {
        if (pgRequired()) {
            FAIL() << "ZX_REQUIRE_PG is set but ZX_TEST_PG is empty";
        }
        GTEST_SKIP() << "ZX_TEST_PG not set: no PostgreSQL to test against";
    }
    QString host = QStringLiteral("127.0.0.1");
    QString port;
    QString user;
    for (const QString& part : base.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("host="))) {
            host = part.mid(5);
        } else if (part.startsWith(QLatin1String("port="))) {
            port = part.mid(5);
        } else if (part.startsWith(QLatin1String("user="))) {
            user = part.mid(5);
        }
    }
    struct Case {
        QString text;
        bool opens;
    };
    const Case cases[] = {
        {base, true},
        {QStringLiteral("host='%1' port = %2 user='%3' dbname='postgres'").arg(host, port, user),
         true},
        {QStringLiteral("postgresql://%1@%2:%3/postgres").arg(user, host, port), true},
        {QStringLiteral("host=%1 port=%2 user=%3 dbname=no_such_database").arg(host, port, user),
         false},
        {QStringLiteral("host='%1 port=%2").arg(host, port), false},
        {QStringLiteral("host %1").arg(host), false},
        {QStringLiteral("host=%1 port=abc").arg(host), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString error;
        const bool opened = openPostgres(c.text, QStringLiteral("open-forms"), &error);
        EXPECT_EQ(opened, c.opens) << error.toStdString();
        EXPECT_EQ(error.isEmpty(), c.opens);
        if (opened) {
            QSqlDatabase::database(QStringLiteral("open-forms"), false).close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("open-forms"));
    }
}

TEST(DatabaseOpenTest, MissingSqliteFileIsNotCreatedWhenItMustExist) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.db"));
    QString error;
    EXPECT_FALSE(openSqlite(path, QStringLiteral("absent"), true, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace zx::server
