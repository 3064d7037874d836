#pragma once
// The JavaScript engine of the own pages' web process. The own pages are the board and the
// toolbars: interface code that runs in short bursts (a render, a frame's events), for which the
// engine's optimising compilers (the two tiers above its baseline compiler) keep more memory in
// that process (their code, profiles and compiler heaps) than they save in time. So that process
// runs its scripts in the interpreter and the baseline compiler only. Sites' processes keep the
// engine as WebKit sets it up.
//
// The engine reads its options from `JSC_*` variables of its process's environment once, as the
// process starts, before any module of ours is loaded in it (set from a module of ours they come
// too late: the engine has set itself up by then, and a process whose compilers were switched off
// that way ended at its first page). WebKit starts the own pages' process inside the
// first load of an own page, on the calling thread, and gives it a copy of the host's
// environment taken then. So the options are in the environment for the length of that call.

#include <webkit2/webkit2.h>

namespace platform::gtk {

// Loads `uri` in `view`, an own page, so that the own pages' web process, if this load starts
// it, starts with the engine options above. An option the user set in the environment wins.
void load_own_page(WebKitWebView* view, const char* uri);

}  // namespace platform::gtk
