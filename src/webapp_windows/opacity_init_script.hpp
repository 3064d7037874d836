#pragma once
// The script that every document of a webapp window's content web view runs first: it dims the
// page to 0.6 until the toolbar page applies the webapp's own opacity.

#include <string_view>

namespace quenda {

inline constexpr std::string_view opacity_init_script =
    "\n"
    "if (document.documentElement && document.documentElement.style) {\n"
    "    document.documentElement.style.opacity = \"0.6\";\n"
    "}\n"
    "\n"
    "    ";

}  // namespace quenda
