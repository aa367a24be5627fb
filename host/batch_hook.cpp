#include "host/batch_hook.h"

#include <cstdio>

#include "host/host_window.h"

int runBatchScript(HostWindow&, const QString& scriptPath) {
    std::fprintf(stderr, "zxmenu: batch scripts are not supported yet (%s)\n",
                 qPrintable(scriptPath));
    return 2;
}
