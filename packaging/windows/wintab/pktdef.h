/* Wine's packet-definition header, which goes with its wintab.h (see wintab.h here). The
 * build script copies both of Wine's headers into wine/ beside these two. */
#include "wintab.h"
#include "wine/pktdef.h"
