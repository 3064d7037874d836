#include "start/second_instance.hpp"

#include "base/diagnostics.hpp"
#include "platform/app_builder.hpp"
#include "platform/events.hpp"
#include "platform/window.hpp"

namespace quenda {

std::string second_start_report(const std::string& package, const std::vector<std::string>& args,
                                const std::string& cwd) {
    std::string line = package + ", [";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) line += ", ";
        line += platform::quote_debug(args[i]);
    }
    return line + "], " + cwd;
}

platform::Json single_instance_payload(const std::vector<std::string>& args, const std::string& cwd) {
    // The JSON objects keep their keys in byte order, which puts "args" before "cwd".
    return platform::Json{{"args", args}, {"cwd", cwd}};
}

void on_second_instance(const platform::AppHandle& app, std::vector<std::string> args, std::string cwd) {
    print_line(second_start_report(platform::package_name(app), args, cwd));
    if (auto sent = platform::emit_event(app, "single-instance", single_instance_payload(args, cwd)); !sent)
        print_error_line("could not send single-instance: " + sent.error());

    // The interface hides window "main" rather than closing it, so it is normally there; if it
    // is not, there is nothing to bring forward.
    auto main = platform::find_window(app, "main");
    if (!main) return;
    if (auto shown = platform::show_window(*main); !shown) print_error_line("could not show window main: " + shown.error());
    if (auto focused = platform::focus_window(*main); !focused)
        print_error_line("could not focus window main: " + focused.error());
}

}  // namespace quenda
