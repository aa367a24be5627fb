// libZxParams.so: keeps the hand-over marker that the host leaves for the
// module it launches.
#include <QString>

#include "platform/siblings/sibling_abi.h"

namespace {

QString& marker() {
    static QString value;
    return value;
}

}  // namespace

extern "C" Q_DECL_EXPORT void GetParams(zx::sibling::Bstr* result) {
    if (!result) {
        return;
    }
    zx::sibling::freeBstr(*result);
    *result = zx::sibling::allocBstr(marker());
}

extern "C" Q_DECL_EXPORT void SetParams(const char16_t* value) {
    marker() = zx::sibling::bstrToString(value);
}
