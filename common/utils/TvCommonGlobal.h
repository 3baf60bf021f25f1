/*
 * Marks classes as exported while the library is built, imported elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(TVCOMMON_LIBRARY)
#define TVCOMMON_EXPORT Q_DECL_EXPORT
#else
#define TVCOMMON_EXPORT Q_DECL_IMPORT
#endif
