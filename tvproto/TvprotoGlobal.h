/*
 * Exports the marked classes while the library is built and imports them for its users.
 */
#pragma once

#include <QtGlobal>

#if defined(TVPROTO_LIBRARY)
#define TVPROTO_EXPORT Q_DECL_EXPORT
#else
#define TVPROTO_EXPORT Q_DECL_IMPORT
#endif
