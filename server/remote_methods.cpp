/*
 * Carries out the remote methods a client calls by name: login, choice of company, exit record and
 * a check for notes. A login verifies the password, collects the user's companies and module
 * right, and opens a session unless the user is blocked. Every other call must bring the token of
 * a live session and works from the copy found for it. Outcomes are of two kinds: a failure with
 * an HTTP status, or an answer that returns the arguments, some of them rewritten, with a result
 * code.
 */
#include "server/remote_methods.h"

#include <sodium.h>

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <mutex>

namespace zx::server {

namespace {

CallOutcome failure(int status, const QString& error) {
    CallOutcome out;
    out.status = status;
    out.error = error;
    return out;
}

// Removes trailing blanks only, so a column value padded to "S   " still compares equal to "S",
// while leading blanks stay.
QString trimRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

// The date this server was built, in the suite's day/month/year order.
QString serverDate() {
    // __DATE__ pads a one-digit day with a second space; simplified() reduces it to the single
    // space that the format expects.
    const QDate built =
        QDate::fromString(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return built.isValid() ? built.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A hash of a password nobody knows, checked for unknown user codes so that
// they cost what a wrong password costs.
const QByteArray& dummyHash() {
    // call_once makes concurrent first logins share one hash. Verification takes its cost from the
    // limits written inside the hash text, so the limits used here must match those of the stored
    // user hashes for both paths to take equally long.
    static QByteArray hash;
    static std::once_flag once;
    std::call_once(once, [] {
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        char text[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(text, reinterpret_cast<const char*>(secret), sizeof secret,
                              crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0) {
            hash = QByteArray(text);
        }
    });
    return hash;
}

// The flush makes each line appear at once even when stdout is a pipe or a file. Text that comes
// from a client must pass through logText() before it gets here.
void logLine(const QString& text) {
    std::fprintf(stdout, "wnmplinz-server: %s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

}  // namespace

RemoteMethods::RemoteMethods(PayrollConnection& db, SessionStore& sessions,
                             const ServerSettings& settings)
    : db_(db), sessions_(sessions), settings_(settings) {}

// Joins entries with commas and quotes those that would be ambiguous: the entries A, B C and D"E
// give A,"B C","D""E". An empty entry is written as "", which keeps its place in the list and
// tells it apart from a list with no entries.
QString RemoteMethods::commaText(const QStringList& entries) {
    QStringList out;
    for (const QString& e : entries) {
        bool quote = e.isEmpty();
        for (const QChar c : e) {
            if (c.unicode() <= ' ' || c == '"' || c == ',')
                quote = true;
        }
        out << (quote ? '"' + QString(e).replace('"', "\"\"") + '"' : e);
    }
    return out.join(',');
}

// The company number is followed by five copies of the user type and five of S or N: company 12,
// type C and a granted right give 12CCCCCSSSSS. The number is not padded, so the length varies
// with it.
QString RemoteMethods::permissionString(int company, QChar userType, bool moduleAllowed) {
    return QString::number(company) + QString(5, userType) +
           QString(5, moduleAllowed ? QChar('S') : QChar('N'));
}

// Keeps client text on one log line: a line feed comes out as \x0a and U+2028 as \x2028, since 2
// is only the minimum width. Backslashes are doubled so that a typed \x0a cannot be mistaken for
// an escaped line feed.
QString RemoteMethods::logText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\') {
            out += QLatin1String("\\\\");
        } else if (u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029) {
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QChar('0'));
        } else {
            out += c;
        }
    }
    return out;
}

CallOutcome RemoteMethods::call(const QString& method, const QList<Value>& args,
                                const QString& token, const QString& clientAddress) {
    // Login is handled before the token is looked up because it is the call that creates the
    // session.
    if (method == QLatin1String("ProgramLogin"))
        return programLogin(args, clientAddress);
    // This is a local copy of the session. The handlers receive it by reference and can go on
    // reading it after the stored session has been changed or closed.
    const std::optional<Session> session = sessions_.find(token);
    if (!session) {
        return failure(403, QStringLiteral("Sesión no válida: inicie sesión con ProgramLogin"));
    }
    if (method == QLatin1String("AsignaEmpresa"))
        return asignaEmpresa(args, token, *session);
    if (method == QLatin1String("ActualizarSalidas"))
        return actualizarSalidas(args, token, *session);
    if (method == QLatin1String("ExistenNotas"))
        return existenNotas(args, *session);
    if (method == QLatin1String("ExecRemoteFunction")) {
        // No remote function is published yet: code -1 and the reason.
        CallOutcome out;
        out.args = args;
        const QString name = args.value(0).toText();
        // The client decides how many arguments it sends, so each slot is written only if it
        // exists.
        if (out.args.size() > 2)
            out.args[2] = Value();
        if (out.args.size() > 3) {
            out.args[3] = Value(QStringLiteral("Función remota desconocida: %1").arg(name));
        }
        out.result = Value(-1);
        return out;
    }
    // Only the shape of the call selects this answer: three arguments, the last one text. An
    // unknown method with any other shape gets the 404 below.
    if (args.size() == 3 && args[2].isText()) {
        // Called as a remote function (data in, data out, error text): the
        // answer is an error code and the reason, not a failure.
        CallOutcome out;
        out.args = args;
        out.args[1] = Value();
        out.args[2] = Value(QStringLiteral("Función remota desconocida: %1").arg(method));
        out.result = Value(-1);
        return out;
    }
    return failure(
        404, QStringLiteral("Método desconocido del servidor de aplicaciones: %1").arg(method));
}

// The order of the steps matters: the delay is checked before any database or hashing work, the
// password before company data is read, and the session is opened last. Failures of the database
// give a 500, while a refused login is a normal answer with code 1.
CallOutcome RemoteMethods::programLogin(const QList<Value>& args, const QString& clientAddress) {
    if (args.size() != 3 || !args[0].isArray() || args[0].toArray().size() != 8) {
        return failure(400,
                       QStringLiteral("ProgramLogin espera los datos de ingreso (8 elementos), "
                                      "el arreglo de resultado y el texto de error"));
    }
    const QList<Value>& login = args[0].toArray();
    // This trimmed, upper-case form is the one used for the throttle, the queries and the session,
    // so changing the case of a code does not start a separate count. The password is taken
    // exactly as typed.
    const QString user = login[1].toText().trimmed().toUpper();
    const QString password = login[2].toText();
    const int hostCompany = login[4].isNullOrEmpty() ? 0 : login[4].toInt();
    // This server serves one module, whatever the login data names.
    const QString module = QString::fromLatin1(kServedModule);

    CallOutcome out;
    out.args = args;
    // The password does not travel back.
    QList<Value> loginBack = login;
    loginBack[2] = Value(QString());
    out.args[0] = Value(loginBack);
    // The lambda works on out by reference and returns a copy of it, so the result list and
    // newSession must be set before it is called. Index 2 exists because the argument count was
    // checked above.
    auto answer = [&](int code, const QString& errorText) {
        out.result = Value(code);
        out.args[2] = Value(errorText);
        return out;
    };

    if (user.isEmpty()) {
        // No user code: the client tells the user so; no session is opened
        // and nothing about the server is told.
        QList<Value> result;
        // The slots line up with the full answer further down: 4 to 6 are booleans and 12 is a
        // number. That answer has two more at the end, the thread count and the trace setting.
        for (int i = 0; i < 14; ++i)
            result << Value(QString());
        result[4] = Value(false);
        result[5] = Value(false);
        result[6] = Value(false);
        result[12] = Value(0);
        out.args[1] = Value(result);
        return answer(0, QString());
    }
    const int wait = throttle_.waitSeconds(user, clientAddress);
    if (wait > 0) {
        // The form of arg() with several arguments replaces all the markers in one pass, so a user
        // code that contains %2 is printed as it stands.
        logLine(QStringLiteral("ingreso demorado para %1 desde %2")
                    .arg(logText(user), logText(clientAddress)));
        return answer(
            1, QStringLiteral("Demasiados ingresos fallidos: intente de nuevo en %1 s").arg(wait));
    }

    QSqlDatabase db;
    QString error;
    if (!db_.ownConnection(&db, &error))
        return failure(500, error);

    QString name, hash, blockedMessage;
    QChar type('C');
    bool blocked = false;
    bool throughMenu = false;
    bool known = false;
    {
        QSqlQuery q(db);
        const bool prepared = q.prepare(
            QStringLiteral("SELECT nom_usua, cla_usua, tip_usua, blo_usua, men_bloq, ing_menu "
                           "FROM ZX_USUAR WHERE cod_usua = ?"));
        q.addBindValue(user);
        // The result of prepare() is tested here, after the bind, and a failed prepare skips
        // exec(), leaving its error for lastError() to report.
        if (!prepared || !q.exec())
            return failure(500, db_.failureText(q.lastError()));
        if (q.next()) {
            known = true;
            name = trimRight(q.value(0).toString());
            hash = trimRight(q.value(1).toString());
            const QString typeText = trimRight(q.value(2).toString());
            // An empty column has no first character to read. Type C is then assumed, the type
            // whose access depends on the stored right.
            type = typeText.isEmpty() ? QChar('C') : typeText.at(0);
            blocked = trimRight(q.value(3).toString()) == QLatin1String("S");
            blockedMessage = trimRight(q.value(4).toString());
            throughMenu = trimRight(q.value(5).toString()) == QLatin1String("S");
        }
        const QByteArray secret = password.toUtf8();
        const QByteArray stored = known ? hash.toLatin1() : dummyHash();
        // Unknown users and wrong passwords get the same answer, in the
        // same time.
        const bool verified = crypto_pwhash_str_verify(stored.constData(), secret.constData(),
                                                       (unsigned long long)secret.size()) == 0;
        // The known test stays here, after the verification; moving it ahead would spare unknown
        // users the hashing and show in the response time. It also ensures that the dummy hash can
        // never admit anyone.
        if (!known || !verified) {
            throttle_.failed(user, clientAddress);
            logLine(QStringLiteral("ingreso rechazado para %1").arg(logText(user)));
            return answer(1, QStringLiteral("Usuario o contraseña incorrectos"));
        }
        // Reached only with a proven password, but before the blocked flag is looked at, so a
        // blocked user with the right password counts as a success too.
        throttle_.succeeded(user);
    }

    QStringList codes, names;
    QSet<int> companies;
    bool moduleAllowed = false;
    {
        QSqlQuery q(db);
        const bool prepared =
            q.prepare(QStringLiteral("SELECT e.COD_EMPR, e.NOM_EMPR FROM ZX_USEMP u, GN_EMPRE e "
                                     "WHERE u.cod_usua = ? AND e.COD_EMPR = u.cod_empr "
                                     "ORDER BY e.COD_EMPR"));
        q.addBindValue(user);
        if (!prepared || !q.exec())
            return failure(500, db_.failureText(q.lastError()));
        // Codes and names are filled from the same row, so entry i of one belongs to entry i of
        // the other. The set holds the same codes for the check in asignaEmpresa().
        while (q.next()) {
            companies.insert(q.value(0).toInt());
            codes << QString::number(q.value(0).toInt());
            names << trimRight(q.value(1).toString());
        }
        QSqlQuery r(db);
        const bool rightPrepared =
            r.prepare(QStringLiteral("SELECT acc_prog FROM ZX_DEREC WHERE cod_usua = ? "
                                     "AND UPPER(cod_prog) = UPPER(?)"));
        r.addBindValue(user);
        r.addBindValue(module);
        if (!rightPrepared || !r.exec())
            return failure(500, db_.failureText(r.lastError()));
        // Without a row, next() is false and the value is not read, so a missing right counts as
        // refused.
        const bool flag = r.next() && trimRight(r.value(0).toString()) == QLatin1String("S");
        // Types A and D are allowed whatever the table says, C needs the S, and any other type is
        // refused even with an S.
        moduleAllowed = type == 'A' || type == 'D' || (type == 'C' && flag);
        // The client reads this list by position, so the order must not change. The permission
        // string carries the stored right and not moduleAllowed: a user of type A without a row
        // gets N there, although the session is allowed.
        out.args[1] = Value(QList<Value>{
            Value(db_.engineCode()),
            Value(db_.databaseName()),
            Value(db_.databaseServer()),
            Value(blockedMessage.isEmpty() ? QStringLiteral("Acceso bloqueado") : blockedMessage),
            Value(blocked),
            Value(false),
            Value(!companies.isEmpty()),
            Value(commaText(codes)),
            Value(commaText(names)),
            Value(QString::fromLatin1(kServerVersion)),
            Value(serverDate()),
            Value(permissionString(hostCompany, type, flag)),
            Value(0),
            Value(settings_.dateFormat),
            Value::fromInt16(qint16(settings_.threads)),
            Value(settings_.trace),
        });
    }
    // A blocked user still gets the full answer, with slot 4 true, but no session, so later calls
    // have no token to use. A user without the module right does get a session, and openProvider()
    // refuses it by moduleAllowed. The rights are those of this moment; later changes in the
    // tables take effect at the next login.
    if (!blocked) {
        Session s;
        s.user = user;
        s.userType = type;
        s.moduleAllowed = moduleAllowed;
        s.module = module;
        s.companies = companies;
        out.newSession = sessions_.open(s);
    }
    logLine(QStringLiteral("ingreso de %1 (%2)%3")
                .arg(logText(user), module, blocked ? " bloqueado" : ""));
    return answer(throughMenu ? 2 : 0, QString());
}

// Checks the company against the set collected at login, without asking the database again.
CallOutcome RemoteMethods::asignaEmpresa(const QList<Value>& args, const QString& token,
                                         const Session& s) {
    if (args.size() != 1 || !args[0].isArray() || args[0].toArray().isEmpty()) {
        return failure(400,
                       QStringLiteral("AsignaEmpresa espera un arreglo con el código de empresa"));
    }
    const Value& code = args[0].toArray().at(0);
    // A code that is not a number becomes -1, which is refused like any company outside the user's
    // set.
    const int company = code.isNumeric() ? code.toInt() : -1;
    if (!s.companies.contains(company)) {
        return failure(403, QStringLiteral("El usuario %1 no tiene acceso a la empresa %2")
                                .arg(s.user, code.toText()));
    }
    // The change goes to the store by token, because s is only this call's copy; the next call's
    // find() brings the new company.
    sessions_.setCompany(token, company);
    CallOutcome out;
    out.args = args;
    return out;
}

// Records the exit and ends the session. Without a connection it returns before close(), so the
// session stays open and the client can call again; once the insert has been tried, the session is
// closed whether or not it worked.
CallOutcome RemoteMethods::actualizarSalidas(const QList<Value>& args, const QString& token,
                                             const Session& s) {
    QSqlDatabase db;
    QString error;
    CallOutcome out;
    out.args = args;
    if (!db_.ownConnection(&db, &error))
        return failure(500, error);
    QSqlQuery q(db);
    const bool prepared = q.prepare(QStringLiteral(
        "INSERT INTO ZX_SALID (cod_usua, cod_prog, cod_empr, fec_sali) VALUES (?, ?, ?, ?)"));
    q.addBindValue(s.user);
    // The stored program name is cut to 20 characters, while the log line below gets the whole
    // text. A missing argument gives a default Value here instead of an index out of range.
    q.addBindValue(args.value(0).toText().left(20));
    // A negative company means that none was chosen, and it is stored as a NULL of integer type.
    q.addBindValue(s.company >= 0 ? QVariant(s.company) : QVariant(QMetaType(QMetaType::Int)));
    q.addBindValue(QDateTime::currentDateTime());
    const bool recorded = prepared && q.exec();
    if (!recorded)
        error = db_.failureText(q.lastError());
    // The failure is reported only after the session is closed and the exit logged, so an insert
    // error cannot keep a user logged in.
    sessions_.close(token);
    logLine(
        QStringLiteral("salida de %1 (%2)").arg(logText(s.user), logText(args.value(0).toText())));
    if (!recorded)
        return failure(500, QStringLiteral("No se registró la salida: %1").arg(error));
    return out;
}

// A note without a user code counts for everyone, so the result is true if the form has a shared
// note or one of the caller's own.
CallOutcome RemoteMethods::existenNotas(const QList<Value>& args, const Session& s) {
    QSqlDatabase db;
    QString error;
    if (!db_.ownConnection(&db, &error))
        return failure(500, error);
    QSqlQuery q(db);
    const bool prepared =
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM ZX_NOTAS WHERE nom_form = ? "
                                 "AND (cod_usua IS NULL OR cod_usua = ?)"));
    q.addBindValue(args.value(0).toText());
    q.addBindValue(s.user);
    // COUNT(*) yields one row even when nothing matches, so a missing row is treated as an error
    // and not as zero notes.
    if (!prepared || !q.exec() || !q.next())
        return failure(500, db_.failureText(q.lastError()));
    CallOutcome out;
    out.args = args;
    out.result = Value(q.value(0).toInt() > 0);
    return out;
}

}  // namespace zx::server
