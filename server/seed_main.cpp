// wnmplinz-seed: builds the demo payroll database.
//
//   wnmplinz-seed --sqlite <file> | --postgres [<conninfo>]
//                 [--reader [ROLE]] [--employees N] [--month yyyy-mm]
//                 [--password-from-env] [--force]
//
// --postgres without a connection text takes WNMPLINZ_PG_OWN, so that no
// password need stand on a command line; --reader grants ROLE (without it,
// the user of WNMPLINZ_PG) the reading role's rights.
// The demo users' password is "demo", or the value of WNMPLINZ_DEMO_PASSWORD
// when it is set; --password-from-env insists on that variable.

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include "server/database_open.h"
#include "server/demo_seed.h"

namespace {

// Returns the exit code so that main can report and leave in one statement. Code 2 marks a problem
// with the arguments or the environment, 1 a failed seeding.
int usage(QTextStream& err, const QString& problem) {
    err << "wnmplinz-seed: " << problem << "\n"
        << "uso: wnmplinz-seed --sqlite <archivo> | --postgres [<conexión>]\n"
        << "                   [--reader [ROL]] [--employees N] [--month aaaa-mm]\n"
        << "                   [--password-from-env] [--force]\n";
    return 2;
}

}  // namespace

// Reads all the options first, then checks the choice of database and the password, and only then
// seeds, so a mistake on the command line is reported before any database is touched.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);

    QString sqlite;
    QString postgres;
    bool fromEnv = false;
    zx::server::SeedOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next word whatever it looks like, even one that begins with "--". Both helpers
        // move the loop's own i forward, so the word taken is not read again as an option.
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) {
                return false;
            }
            into = args[++i];
            return true;
        };
        // An option's value that may be left out.
        auto optional = [&](QString& into) {
            // A word that begins with "--" is left in place as the next option: in "--postgres
            // --force" the connection comes from the environment and --force still counts.
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"))) {
                into = args[++i];
                return true;
            }
            return false;
        };
        QString text;
        if (a == QLatin1String("--postgres")) {
            if (!optional(postgres))
                postgres = qEnvironmentVariable("WNMPLINZ_PG_OWN");
            // Tests the outcome of both sources, so an empty word on the command line is refused
            // just like an unset variable.
            if (postgres.trimmed().isEmpty()) {
                return usage(err, QStringLiteral("falta la conexión tras --postgres (o en "
                                                 "WNMPLINZ_PG_OWN)"));
            }
        } else if (a == QLatin1String("--reader")) {
            if (!optional(options.readerRole)) {
                // Only the user name is taken from that connection text; the rest of it plays no
                // part here.
                options.readerRole =
                    zx::server::parsePostgresConnInfo(qEnvironmentVariable("WNMPLINZ_PG")).user;
            }
            if (options.readerRole.isEmpty()) {
                return usage(err, QStringLiteral("falta el rol tras --reader (o el usuario de "
                                                 "WNMPLINZ_PG)"));
            }
        } else if (a == QLatin1String("--sqlite")) {
            if (!value(sqlite)) {
                return usage(err, QStringLiteral("falta el archivo tras --sqlite"));
            }
        } else if (a == QLatin1String("--employees")) {
            // Stays false when the value is missing as well as when it is not a whole number, so
            // one message serves both. No range is checked here.
            bool ok = false;
            if (value(text)) {
                options.employees = text.toInt(&ok);
            }
            if (!ok) {
                return usage(err, QStringLiteral("--employees espera un número"));
            }
        } else if (a == QLatin1String("--month")) {
            if (value(text)) {
                // A day is added because QDate needs a full date: "2024-03" becomes 1 March 2024,
                // while "2024-13" gives an invalid date and is refused below.
                options.month =
                    QDate::fromString(text + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
            }
            if (!options.month.isValid()) {
                return usage(err, QStringLiteral("--month espera aaaa-mm"));
            }
        } else if (a == QLatin1String("--password-from-env")) {
            fromEnv = true;
        } else if (a == QLatin1String("--force")) {
            options.force = true;
        } else {
            return usage(err, QStringLiteral("opción desconocida: %1").arg(a));
        }
    }
    // The two are equal when both are empty or both are given, and either case is an error.
    if (sqlite.isEmpty() == postgres.isEmpty()) {
        return usage(err, QStringLiteral("indique --sqlite o --postgres, uno de los dos"));
    }
    const QString password = qEnvironmentVariable(zx::server::demo::kPasswordVariable);
    if (!password.isEmpty()) {
        // The variable counts even without --password-from-env; that option only turns a missing
        // or empty value into an error instead of leaving the password in options as it was.
        options.password = password;
    } else if (fromEnv) {
        err << "wnmplinz-seed: " << zx::server::demo::kPasswordVariable
            << " no está definida o está vacía\n";
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    // Exactly one of the two texts is filled by now, so an empty sqlite means PostgreSQL.
    const zx::server::SeedResult result = sqlite.isEmpty()
                                              ? zx::server::seedPostgres(postgres, options)
                                              : zx::server::seedSqliteFile(sqlite, options);
    if (!result) {
        err << "wnmplinz-seed: " << to_string(result.error) << ": " << result.message << "\n";
        return 1;
    }
    // The connection string may hold a password: name only the file.
    out << "nómina de demostración creada" << (sqlite.isEmpty() ? QString() : " en " + sqlite)
        << ": " << result.employees << " empleados, " << result.contracts << " contratos, "
        << result.movements << " movimientos en " << timer.elapsed() << " ms\n";
    return 0;
}
