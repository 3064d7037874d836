// The command bridge: every call of a page arrives here on the event-loop thread. A name with a
// ":" addresses a plug-in or framework service ("store:get") and passes the capability grants
// first; any other name is one of the application's own commands, which only the
// application's own pages may call.

#include "core/app_state.hpp"
#include "platform/grants.hpp"

namespace platform::detail {

namespace {

std::string not_found(const std::string& command) { return "Command " + command + " not found"; }

void call_plugin(AppState& app, Call call, std::string_view plugin_name, std::string_view operation) {
    const auto& grants = app.context.grants;
    if (!grants) {
        reject_call(std::move(call), "no capability grants: " + call.command() + " not allowed");
        return;
    }
    auto decision = check_grant(*grants, call.command(), call.source());
    if (!decision.allowed) {
        reject_call(std::move(call), decision.refusal);
        return;
    }
    PluginPtr plugin = find_plugin(app.handle(), std::string(plugin_name));
    if (!plugin || !plugin->handle_call(std::string(operation), call)) {
        if (!call.answered()) reject_call(std::move(call), not_found(call.command()));
    }
}

}  // namespace

void receive_call(AppState& app, std::string command, CallPayload payload, CallSource source, ReplyChannel reply) {
    Call call(app.handle(), std::move(command), std::move(payload), std::move(source), std::move(reply));
    const std::string& name = call.command();
    if (auto colon = name.find(':'); colon != std::string::npos) {
        std::string plugin_name = name.substr(0, colon);
        std::string operation = name.substr(colon + 1);
        call_plugin(app, std::move(call), plugin_name, operation);
        return;
    }
    if (!may_call_app_command(call.source())) {
        reject_call(std::move(call), name + " not allowed: only the application's own pages may call it");
        return;
    }
    if (!app.command_handler || !app.command_handler(call)) {
        if (!call.answered()) reject_call(std::move(call), not_found(name));
    }
}

std::vector<std::string> plugin_page_scripts(AppState& app) {
    std::vector<PluginPtr> plugins;
    {
        std::lock_guard lock(app.plugins_mutex);
        plugins = app.plugins;
    }
    std::vector<std::string> scripts;
    for (const auto& plugin : plugins)
        for (auto& script : plugin->page_scripts()) scripts.push_back(std::move(script));
    return scripts;
}

}  // namespace platform::detail
