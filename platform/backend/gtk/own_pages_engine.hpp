#pragma once
// The JavaScript engine of the own pages' web process. The own pages are the board and the
// toolbars: a few hundred kilobytes of interface code that runs in short bursts (a render, a
// frame's events), where the engine's optimising compilers cost more memory (their code, their
// profiles, their threads' heaps) than they save in time. So that process runs its scripts in
// the engine's interpreter alone. Sites' processes keep the engine as WebKit sets it up.
//
// The engine reads its options from `JSC_*` variables of its process's environment once, as the
// process starts, before any module of ours is loaded in it (set later, the options no longer
// hold: the interpreter is already wired to the compilers). WebKit starts the own pages' process
// inside the first load of an own page, on the calling thread, and gives it a copy of the
// host's environment taken then. So the options are in the environment for the length of that
// call only.

#include <webkit2/webkit2.h>

namespace platform::gtk {

// Loads `uri` in `view`, an own page, so that the own pages' web process, if this load starts
// it, starts with the engine options above. A variable the user set in the environment wins.
void load_own_page(WebKitWebView* view, const char* uri);

}  // namespace platform::gtk
