/*
 * Counts failed logins by user code and by client address and turns the counts into a wait.
 * waitSeconds comes before the credentials are checked, and failed or succeeded records the
 * outcome. One mutex guards both tables; the private helpers take no lock and run with it held.
 */
#include "server/login_throttle.h"

#include <algorithm>

namespace zx::server {

namespace {

constexpr qsizetype kMostRemembered = 10000;

}  // namespace

LoginThrottle::Clock::duration LoginThrottle::waitOf(const Failures& f, int free) {
    if (f.count < free)
        return Clock::duration::zero();
    // With 5 free failures, the 5th gives 1 s, the 8th gives 8 s, and from the 11th on 64 s is cut
    // to 60 s. The bound of 6 also keeps the shift from overflowing.
    const int doublings = std::min(f.count - free, 6);
    return std::min<Clock::duration>(std::chrono::seconds(1 << doublings), kLongestWait);
}

void LoginThrottle::forgetOld(QHash<QString, Failures>& table, Clock::time_point now) {
    if (table.size() < kMostRemembered)
        return;
    table.removeIf([&](const auto& entry) { return now - entry.value().last > kMemory; });
    // Still full: a flood of distinct names; start over rather than grow.
    if (table.size() >= kMostRemembered)
        table.clear();
}

int LoginThrottle::waitSeconds(const QString& user, const QString& address) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    Clock::duration wait = Clock::duration::zero();
    auto consider = [&](QHash<QString, Failures>& table, const QString& key, int free) {
        const auto it = table.find(key);
        if (it == table.end())
            return;
        if (now - it->last > kMemory) {
            table.erase(it);
            return;
        }
        // A wait that is already over comes out negative and loses to zero; otherwise the longer
        // of the two waits counts.
        wait = std::max(wait, it->last + waitOf(*it, free) - now);
    };
    consider(users_, user, kFreeUserFailures);
    consider(addresses_, address, kFreeAddressFailures);
    if (wait <= Clock::duration::zero())
        return 0;
    // Rounds up, since 0.2 s cut down to 0 would let the attempt through early.
    return int(std::chrono::ceil<std::chrono::seconds>(wait).count());
}

void LoginThrottle::failed(const QString& user, const QString& address) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    for (auto [table, key] : {std::pair{&users_, &user}, std::pair{&addresses_, &address}}) {
        forgetOld(*table, now);
        Failures& f = (*table)[*key];
        // forgetOld sweeps only a full table, so a stale count is restarted here.
        if (f.count > 0 && now - f.last > kMemory)
            f.count = 0;
        ++f.count;
        f.last = now;
    }
}

void LoginThrottle::succeeded(const QString& user) {
    std::lock_guard lock(mutex_);
    users_.remove(user);
}

}  // namespace zx::server
