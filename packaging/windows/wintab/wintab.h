/* Qt's Windows platform plugin reads pen tablets through the Wintab interface, whose header
 * Debian's Qt source does not carry. Wine's LGPL header (package libwine-dev) declares the
 * same interface; it expects a few of Wine's own macros, defined here for a plain Windows
 * compiler before it is included. */
#ifndef TAVRILO_WINTAB_SHIM_H
#define TAVRILO_WINTAB_SHIM_H
#include <windows.h>
#ifndef WINELIB_NAME_AW
#  ifdef UNICODE
#    define WINELIB_NAME_AW(name) name##W
#  else
#    define WINELIB_NAME_AW(name) name##A
#  endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#  define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#  define API WINAPI
#endif
#include "wine/wintab.h"
#endif
