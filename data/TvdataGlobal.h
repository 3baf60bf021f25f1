/*
 * Exports marked classes while the library is built, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(TVDATA_LIBRARY)
#define TVDATA_EXPORT Q_DECL_EXPORT
#else
#define TVDATA_EXPORT Q_DECL_IMPORT
#endif
