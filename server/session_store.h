#pragma once

#include <QHash>
#include <QSet>
#include <QString>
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
class SessionStore {
  public:
    QString open(const Session& session);
    std::optional<Session> find(const QString& token) const;
    bool setCompany(const QString& token, int company);
    void close(const QString& token);
    int count() const;

  private:
    mutable std::mutex mutex_;
    QHash<QString, Session> sessions_;
};

}  // namespace zx::server
