#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>
#include <mutex>
#include <optional>

namespace zx::server {

// What a successful login leaves on the server.
struct Session {
    QString user;
    QChar userType;              // C, D or A
    bool moduleAllowed = false;  // the user's right on the module
    QString module;
    QSet<int> companies;  // companies the user may see
    int company = -1;     // set by AsignaEmpresa
};

// Sessions by their random token; safe to use from every request thread.
// A session unused for longer than the idle time expires: the first request
// that names it afterwards is told so, and it is forgotten after a second
// idle time (ten minutes at least), so the store holds only what was used
// lately.
class SessionStore {
  public:
    using Clock = std::chrono::steady_clock;

    explicit SessionStore(std::chrono::seconds idle = std::chrono::hours(8));

    enum class Lookup { Found, Unknown, Expired };
    QString open(const Session& session);
    // Finds the session and counts the request as a use of it.
    std::optional<Session> find(const QString& token, Lookup* lookup = nullptr);
    bool setCompany(const QString& token, int company);
    void close(const QString& token);
    int count() const;
    std::chrono::seconds idle() const { return idle_; }

    // The answer to a request whose session was not found.
    QString refusal(Lookup lookup) const;

  private:
    struct Entry {
        Session session;
        Clock::time_point lastUse;
    };
    void sweep(Clock::time_point now);

    const std::chrono::seconds idle_;
    mutable std::mutex mutex_;
    QHash<QString, Entry> sessions_;
    Clock::time_point lastSweep_;
};

}  // namespace zx::server
