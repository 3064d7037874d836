#pragma once
// What the host and the page-events module in the own pages' web process say to each other.
//
// The host hands each frame's events to all own pages in one message to their web process,
// rather than one script call a page, each with an answer nobody reads. The module
// (page_events_extension/) calls the page library's delivery in each page the message names.
// A page whose process has not told the host the module is there gets its events by a
// script call, as before (page_bridge.cpp).
//
// An update replaces the program but not the module beside it: a change of what a message holds
// takes new names, so that a program and a module of different versions never understand each
// other and the pages get script calls.

namespace platform::gtk {

// The folder beside the program that the own pages' web processes load modules from, and the
// module's file: the folder holds nothing else, as WebKit loads every module it finds there.
inline constexpr const char* page_modules_folder = "page-extensions";
inline constexpr const char* page_events_module_file = "libquenda_page_events.so";

// Module -> host, once for each page the process makes: "events may come in one message".
inline constexpr const char* page_events_ready_message = "quenda-page-events-ready";
// Host -> module: (at s): the page ids of the pages to deliver to, and the batch text that the
// page library's delivery takes (page_scripts.hpp, write_event_batch).
inline constexpr const char* page_events_batch_message = "quenda-page-events";
inline constexpr const char* page_events_batch_type = "(ats)";

}  // namespace platform::gtk
