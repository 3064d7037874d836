#pragma once
// Xlib's connection and event types by name only. <X11/Xlib.h> defines macros (Status, None,
// Bool, True, ...) that clash with the platform's own names, so public headers stay clear of it;
// these typedefs are the ones Xlib declares, and repeating an identical typedef is allowed.

struct _XDisplay;
union _XEvent;
typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
