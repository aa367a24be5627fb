/*
 * Times the exchange of a request and an answer over a bare loopback TCP connection. The
 * constructor opens a listener on a port the system picks, starts a thread that accepts one
 * connection and answers on it, and connects the client end. exchangeUs drives that end; each
 * request carries its own sizes, so one connection serves calls with different sizes. Closing the
 * client end is what stops the thread.
 */
#include "bench/support/ping_pong.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace zx::bench {

namespace {

// Each request starts with the two sizes, so the peer knows what to read and
// what to answer.
constexpr size_t kHeader = 2 * sizeof(std::uint64_t);

// send may take only part of the buffer, so the rest is offered again until nothing is left.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, 0);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Also false when the peer has closed, since recv then gives 0; this is how the echo loop ends.
bool readAll(int fd, char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

struct PingPong::Impl {
    int listener = -1;
    int client = -1;
    std::thread echo;
    std::vector<char> request;
    std::vector<char> answer;
};

PingPong::PingPong() : d(std::make_unique<Impl>()) {
    d->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(d->listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(d->listener, 1);
    // The port was left at 0 for bind to choose; this reads it back into address, which the
    // connect below uses.
    socklen_t length = sizeof address;
    ::getsockname(d->listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int one = 1;
    // The thread works on copies and so touches nothing of Impl.
    const int listener = d->listener;
    d->echo = std::thread([listener, one] {
        const int peer = ::accept(listener, nullptr, nullptr);
        ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::vector<char> in, out;
        char header[kHeader];
        while (readAll(peer, header, kHeader)) {
            std::uint64_t sizes[2];
            std::memcpy(sizes, header, kHeader);
            // The first size counts the header too: of a 400-byte request, 384 bytes remain. A
            // size below kHeader would wrap here, which the lower bound in exchangeUs prevents.
            in.resize(size_t(sizes[0]) - kHeader);
            out.resize(size_t(sizes[1]), 'x');
            if (!readAll(peer, in.data(), in.size()) || !sendAll(peer, out.data(), out.size()))
                break;
        }
        ::close(peer);
    });
    d->client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::setsockopt(d->client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::connect(d->client, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

PingPong::~PingPong() {
    ::close(d->client);
    // Joining works only after the client is closed, because the thread otherwise waits in recv
    // for the next request.
    d->echo.join();
    ::close(d->listener);
}

double PingPong::exchangeUs(size_t requestSize, size_t answerSize, int iterations) {
    requestSize = std::max(requestSize, kHeader);
    d->request.assign(requestSize, 'r');
    d->answer.resize(answerSize);
    const std::uint64_t sizes[2] = {requestSize, answerSize};
    std::memcpy(d->request.data(), sizes, kHeader);
    const auto once = [this] {
        sendAll(d->client, d->request.data(), d->request.size());
        readAll(d->client, d->answer.data(), d->answer.size());
    };
    // Up to 50 untimed exchanges warm up the connection and the thread's buffers.
    for (int i = 0; i < std::min(iterations, 50); ++i)
        once();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < iterations; ++i)
        once();
    return double(timer.nsecsElapsed()) / 1000.0 / iterations;
}

}  // namespace zx::bench
