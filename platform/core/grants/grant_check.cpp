// Placeholder grant check until the grant table lands: own pages may call everything, remote
// pages only the notification plug-in.
#include "platform/grants.hpp"

namespace platform {

GrantDecision check_grant(const GrantTable& table, std::string_view operation, const CallSource& source) {
    GrantDecision decision;
    if (source.kind == CallerKind::own_page || operation.starts_with("notification:")) {
        decision.allowed = true;
        return decision;
    }
    decision.refusal = std::string(operation) + " not allowed";
    return decision;
}

bool may_call_app_command(const CallSource& source) { return source.kind == CallerKind::own_page; }

bool url_in_scopes(const std::vector<const CommandScope*>& scopes, std::string_view url) { return false; }

}  // namespace platform
