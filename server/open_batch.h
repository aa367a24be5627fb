#pragma once

#include <string_view>

#include "server/app_server.h"

namespace zx::server {

// Opens that may travel in one batch; more is no request of the module's.
inline constexpr int kMaxBatchOpens = 1000;
// Answers of a batch beyond this size are left to opens of their own.
inline constexpr qsizetype kMaxBatchAnswerBytes = 32 * 1024 * 1024;

// POST /open-batch {"session", "opens": [{"provider", "command", "params"}...]}:
// each open runs as POST /open runs it, and the answer
// {"ok":true,"results":[...]} holds, in order, each open's own answer, so a
// bad statement fails its own item only. A request without a valid session,
// without the module's right, not a list of opens or with too many opens is
// refused whole.
Answer openBatch(AppServer& server, std::string_view body);

}  // namespace zx::server
