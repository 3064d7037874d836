#pragma once
// What a user would see cut in a page: texts that do not fit the box that shows them.

#include <string>

#include "desktop_session.hpp"

namespace e2e {

// A script that gives the texts of the shown elements `selector` finds whose text does not fit:
// the element or a box inside it is wider than it shows (or taller, with `whole_height`), a box
// inside reaches past the element's right edge, or the element reaches past the right edge of the
// page or of what its nearest ancestor that `clip` finds (the area that shows it) shows, its
// scroll bar not counted. None: an empty list.
inline std::string texts_cut(const std::string& selector, const std::string& clip = "", bool whole_height = false) {
    return "const clip = " + Json(clip).dump() + ", whole_height = " + (whole_height ? "true" : "false") + ";"
           "return Array.from(document.querySelectorAll(" + Json(selector).dump() + ")).filter((item) => item.offsetParent)"
           "  .filter((item) => {"
           "    const right = item.getBoundingClientRect().right;"
           "    const area = clip ? item.closest(clip) : null;"
           // What the area shows ends at its scroll bar.
           "    const shown = area ? area.getBoundingClientRect().left + area.clientLeft + area.clientWidth : innerWidth;"
           "    if (right > innerWidth + 1 || right > shown + 1) return true;"
           "    return [item, ...item.querySelectorAll('*')].some((box) => box.scrollWidth > box.clientWidth + 1 ||"
           "             (whole_height && box.scrollHeight > box.clientHeight + 1) ||"
           "             box.getBoundingClientRect().right > right + 1);"
           "  })"
           "  .map((item) => item.textContent);";
}

}  // namespace e2e
