#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <mutex>

namespace zx::server {

// Slows repeated failed logins, per user code and per client address: after
// kFreeUserFailures failures of one user code (kFreeAddressFailures from one
// address) every further attempt waits 1 s from the last failure, doubling
// with each failure up to kLongestWait; attempts within the wait are refused
// unchecked. A failure is forgotten kMemory after the last one; a successful
// login clears its user code. Safe from every request thread.
class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kFreeUserFailures = 5;
    static constexpr int kFreeAddressFailures = 20;
    static constexpr std::chrono::seconds kLongestWait{60};
    static constexpr std::chrono::minutes kMemory{15};

    // Whole seconds the attempt must still wait; 0 when it may be checked.
    int waitSeconds(const QString& user, const QString& address);
    void failed(const QString& user, const QString& address);
    void succeeded(const QString& user);

  private:
    struct Failures {
        int count = 0;
        Clock::time_point last;
    };
    static Clock::duration waitOf(const Failures& f, int free);
    void forgetOld(QHash<QString, Failures>& table, Clock::time_point now);

    std::mutex mutex_;
    QHash<QString, Failures> users_;
    QHash<QString, Failures> addresses_;
};

}  // namespace zx::server
