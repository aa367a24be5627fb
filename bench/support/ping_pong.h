#pragma once

#include <cstddef>
#include <memory>

namespace zx::bench {

// A plain TCP socket echo on loopback, with TCP_NODELAY as the module's
// connection has: the client sends a request of some bytes and the peer
// answers with some bytes; no HTTP, no JSON, no database. What a round trip
// of those sizes cannot beat.
class PingPong {
  public:
    PingPong();
    ~PingPong();
    PingPong(const PingPong&) = delete;
    PingPong& operator=(const PingPong&) = delete;

    // Microseconds per exchange of these sizes, averaged over iterations.
    double exchangeUs(size_t requestSize, size_t answerSize, int iterations);

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zx::bench
