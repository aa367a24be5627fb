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

extern "C" Q_DECL_EXPORT void GetParams(char16_t** result) {
    if (!result) {
        return;
    }
    zxSysFreeString(*result);
    *result = zx::allocComString(marker());
}

extern "C" Q_DECL_EXPORT void SetParams(const char16_t* value) {
    marker() = zx::comStringToQString(value);
}
