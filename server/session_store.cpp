#include "server/session_store.h"

#include <sodium.h>

namespace zx::server {

QString SessionStore::open(const Session& session) {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    const QString token =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex());
    std::lock_guard lock(mutex_);
    sessions_.insert(token, session);
    return token;
}

std::optional<Session> SessionStore::find(const QString& token) const {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.constFind(token);
    if (token.isEmpty() || it == sessions_.constEnd())
        return std::nullopt;
    return it.value();
}

bool SessionStore::setCompany(const QString& token, int company) {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(token);
    if (it == sessions_.end())
        return false;
    it->company = company;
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

}  // namespace zx::server
