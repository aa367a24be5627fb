#pragma once

#include <QString>

#include "platform/runtime/export.h"

namespace zx {

// The suite's Windows folders live under one root: VARSIL_ROOT, by default
// ~/.local/share/varsil (the user's data folder, $XDG_DATA_HOME when set).
// "c:\Varsil\Version\textos.ini" maps to
// <root>/Version/textos.ini; the drive and the "Varsil" folder are dropped,
// backslashes become slashes, and each part matches an existing entry
// without regard to letter case. ".." never leads above the root; a path
// that is already one of this system ("/tmp/x") is returned as it is.
ZXRUNTIME_EXPORT QString varsilRoot();
ZXRUNTIME_EXPORT QString mapSuitePath(const QString& windowsPath);

}  // namespace zx
