#pragma once

#include <QString>

class HostWindow;

// Runs a batch script against the loaded module once the load is done
// (--batch-script); the exit code of zxmenu. The end-to-end job fills it in.
int runBatchScript(HostWindow& window, const QString& scriptPath);
