#pragma once

#include <QString>

namespace zx::server {

// The providers of the pay-slip module's remote data module. Each runs the
// statement that the client sends; a provider with a statement of its own
// runs that one when the client sends none.
bool isKnownProvider(const QString& name);
QString providerStatement(const QString& name);  // empty when it has none

}  // namespace zx::server
