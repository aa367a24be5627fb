// wnmplinz-server: the pay-slip module's application server. Settings are
// described in server_settings.h; it stops cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>

#include <unistd.h>
#include <QCoreApplication>

#include <cstdio>
#include <future>
#include <thread>

#include "server/app_server.h"
#include "server/server_settings.h"

int main(int argc, char** argv) {
    // Signals go to the waiting thread below, not to the request threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    zx::server::ServerSettings settings;
    QString error;
    if (!zx::server::ServerSettings::fromEnvironmentAndArguments(app.arguments(), &settings,
                                                                 &error)) {
        std::fprintf(stderr, "wnmplinz-server: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    zx::server::AppServer server(settings);
    if (!server.start(&error)) {
        std::fprintf(stderr, "wnmplinz-server: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::promise<void> served;
    std::future<void> servedDone = served.get_future();
    std::thread waiter([&server, stopSignals, &servedDone] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
        // A request thread waiting on an idle kept-alive connection would hold
        // the stop for the whole keep-alive time; nothing is left to write.
        if (signal != SIGUSR1 &&
            servedDone.wait_for(std::chrono::milliseconds(1500)) != std::future_status::ready) {
            std::fprintf(stdout, "wnmplinz-server: detenido\n");
            std::fflush(stdout);
            _exit(0);
        }
    });
    const QString database = settings.usesPostgres()
                                 ? QStringLiteral("PostgreSQL")
                                 : QStringLiteral("SQLite %1").arg(settings.sqliteFile);
    std::fprintf(stdout, "wnmplinz-server: escuchando en http://%s:%d (%s)\n",
                 settings.host.toLocal8Bit().constData(), server.port(),
                 database.toLocal8Bit().constData());
    std::fflush(stdout);
    server.run();
    served.set_value();
    // run() also ends when the listening socket fails; wake the waiter then.
    pthread_kill(waiter.native_handle(), SIGUSR1);
    waiter.join();
    std::fprintf(stdout, "wnmplinz-server: detenido\n");
    std::fflush(stdout);
    return 0;
}
