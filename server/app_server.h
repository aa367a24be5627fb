#pragma once

#include <QString>
#include <memory>

#include "server/server_settings.h"

namespace zx::server {

// The application server: HTTP with JSON bodies on a loopback address.
//   GET  /hello  the classes served and the version
//   POST /call   {"method", "args": [tagged values], "session"}
//   POST /open   {"provider", "command", "params": [...], "session"}
class AppServer {
  public:
    explicit AppServer(const ServerSettings& settings);
    ~AppServer();

    // Checks the database and binds the address; false with the reason.
    bool start(QString* error);
    int port() const;
    // Serves until stop(); call after start().
    void run();
    // Safe from any thread.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zx::server
