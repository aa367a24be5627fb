/*
 * Keeps login sessions in a hash keyed by a random token, with one mutex held around every access
 * to that hash. open stores a session and find returns a copy of it; both first run sweep, so old
 * entries go away as requests arrive and no timer is needed. Only open and a successful find set
 * the last-use time from which expiry is measured.
 */
#include "server/session_store.h"

#include <sodium.h>

namespace zx::server {

SessionStore::SessionStore(std::chrono::seconds idle) : idle_(idle), lastSweep_(Clock::now()) {}

QString SessionStore::open(const Session& session) {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // The 32 random bytes become a token of 64 hex characters.
    const QString token =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex());
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    sweep(now);
    sessions_.insert(token, Entry{session, now});
    return token;
}

std::optional<Session> SessionStore::find(const QString& token, Lookup* lookup) {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    sweep(now);
    const auto it = sessions_.find(token);
    Lookup found = Lookup::Found;
    if (token.isEmpty() || it == sessions_.end()) {
        found = Lookup::Unknown;
    } else if (now - it->lastUse > idle_) {
        // Erased at once, so a second request with the same token gets Unknown, not Expired.
        sessions_.erase(it);
        found = Lookup::Expired;
    }
    if (lookup)
        *lookup = found;
    if (found != Lookup::Found)
        return std::nullopt;
    it->lastUse = now;
    return it->session;
}

// Neither tests the idle time nor counts as a use; false means that the token has no entry.
bool SessionStore::setCompany(const QString& token, int company) {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(token);
    if (it == sessions_.end())
        return false;
    it->session.company = company;
    return true;
}

void SessionStore::close(const QString& token) {
    std::lock_guard lock(mutex_);
    sessions_.remove(token);
}

int SessionStore::count() const {
    std::lock_guard lock(mutex_);
    return int(sessions_.size());
}

QString SessionStore::refusal(Lookup lookup) const {
    if (lookup == Lookup::Expired) {
        const qint64 seconds = idle_.count();
        // 28800 s reads "480 min", while 90 s stays "90 s".
        const QString span = seconds % 60 == 0 ? QStringLiteral("%1 min").arg(seconds / 60)
                                               : QStringLiteral("%1 s").arg(seconds);
        return QStringLiteral(
                   "El tiempo de sesión ha sido superado: la sesión estuvo más de %1 sin uso "
                   "(WNMPLINZ_SESSION_IDLE). Ingrese de nuevo al programa.")
            .arg(span);
    }
    return QStringLiteral("Sesión no válida: inicie sesión con ProgramLogin");
}

// Called with the lock held; walks the store at most once per idle time.
void SessionStore::sweep(Clock::time_point now) {
    if (now - lastSweep_ < idle_)
        return;
    lastSweep_ = now;
    // An expired session is still told apart from a forged one for a while.
    const Clock::duration forget =
        idle_ + std::max<Clock::duration>(idle_, std::chrono::minutes(10));
    // With an idle time of 60 s, entries unused for more than 60 + 600 = 660 s go; with 8 hours,
    // those past 16 hours.
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (now - it->lastUse > forget) {
            it = sessions_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zx::server
