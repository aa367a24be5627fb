// zxmenu: the suite's host menu. It loads the pay-slip module, hands it the
// session, embeds its form and closes it again.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "host/batch_hook.h"
#include "host/console_dialogs.h"
#include "host/host_options.h"
#include "host/host_window.h"
#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const HostOptionsResult parsed = parseHostOptions(app.arguments());
    if (!parsed.options) {
        std::fprintf(stderr, "zxmenu: %s\n%s\n", qPrintable(parsed.error), qPrintable(hostUsage()));
        return 2;
    }
    const HostOptions options = *parsed.options;
    if (options.exitAfterLoad || !options.batchScript.isEmpty()) {
        // Nobody is there to answer a dialog.
        zx::setDialogs(std::make_unique<ConsoleDialogs>());
    }
    HostWindow window(options);
    window.show();
    int exitCode = 0;
    QTimer::singleShot(0, &window, [&] {
        if (!options.batchScript.isEmpty()) {
            // The batch opens the module itself, with its own dialogs.
            exitCode = batch_exit::kStepFailed;
            zx::application().guard([&] { exitCode = runBatchScript(window, options); });
            app.quit();
            return;
        }
        zx::application().guard([&] {
            const bool shown = window.openModule();
            if (!shown) {
                std::fprintf(stderr, "zxmenu: %s\n", qPrintable(window.lastError()));
            }
            if (zx::application().terminated()) {
                app.quit();
                return;
            }
            if (!options.screenshot.isEmpty()) {
                zx::application().processMessages();
                window.grab().save(options.screenshot);
            }
            if (options.exitAfterLoad) {
                exitCode = shown ? 0 : 1;
                app.quit();
            }
        });
    });
    const int loopCode = app.exec();
    window.closeModule();
    return exitCode != 0 ? exitCode : loopCode;
}
