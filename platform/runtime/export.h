#pragma once

#include <QtGlobal>

// libzxruntime.so exports what the host, the module and the siblings share.
#if defined(zxruntime_EXPORTS)
#define ZXRUNTIME_EXPORT Q_DECL_EXPORT
#else
#define ZXRUNTIME_EXPORT Q_DECL_IMPORT
#endif
