#pragma once

#include <QString>

#include "host/host_options.h"

class HostWindow;

// zxmenu --batch-script FILE: opens the module and drives its form as a user
// would, one step per line ("#" starts a comment; the last argument is the
// rest of the line, so texts and paths may hold blanks):
//
//   type <edit> <text>        focus the edit, replace its text, leave it with Tab
//   choose <combo> <item>     pick the item with that text
//   check <box> on|off        click the box when it is not in that state
//   click <button|action>     press a visible, enabled button or trigger a menu item
//   click <button> then <b>   ... and press <b> in the modal dialog the click opens
//   export pdf|xlsx|rtf <path>  in the preview the last click opened, press its
//                             export button and answer the file dialog with path
//   close-preview             close that preview
//
// Widgets are found by object name in the module's form. Messages go to
// standard error; an error or warning message fails the step. The exported
// files are written under a temporary name beside their target and take
// their names only when every step has passed; otherwise they are removed, so
// a failed run writes nothing.
//
// Exit status: 0 done; 1 a step failed; 2 an unreadable script; 3 the module
// did not open (login refused, server unreachable, no rights on the module
// or on the company asked for); 4 an export
// found no preview because the report had no pay slips.
int runBatchScript(HostWindow& window, const HostOptions& options);

namespace batch_exit {
inline constexpr int kDone = 0;
inline constexpr int kStepFailed = 1;
inline constexpr int kBadScript = 2;
inline constexpr int kNotOpened = 3;
inline constexpr int kNothingToExport = 4;
}  // namespace batch_exit
