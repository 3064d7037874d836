#pragma once
// Capability grants: which operations of the plug-ins and framework services a page may call
// through the command bridge, and the scopes that the HTTP and file-system plug-ins apply.
// Operation keys are "<plug-in>:<operation>" ("store:get", "window:set_size").

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/call.hpp"

namespace platform {

enum class GrantOrigin { own_pages, remote_pages };

// An allow list and a deny list of URL patterns ("https://*/**", "http://*:*/**").
struct CommandScope {
    std::vector<std::string> allow;
    std::vector<std::string> deny;
};

struct Grant {
    // "<plug-in>:<operation>", the operation exactly.
    std::string operation;
    std::vector<std::string> windows;       // glob patterns over the calling window's label
    std::vector<std::string> webviews;      // glob patterns over the calling web view's label
    GrantOrigin origin = GrantOrigin::own_pages;
    std::vector<std::string> remote_urls;   // URL patterns, for remote-page grants
    std::optional<std::size_t> command_scope;  // index into GrantTable::command_scopes
};

struct GrantTable {
    std::vector<Grant> grants;
    std::vector<CommandScope> command_scopes;
    // The file scope: path patterns with variables ("$APPDATA", "$APPDATA/*").
    std::vector<std::string> file_scope_allow;
    std::vector<std::string> file_scope_deny;
    // Tests only: how a grant's operation key names the operation called, so that a test
    // context can grant a whole plug-in ("notification:*") or everything ("*"). Empty (as in
    // the program's table), the key must be the operation exactly.
    std::function<bool(std::string_view key, std::string_view operation)> test_operation_match;
};

struct GrantDecision {
    bool allowed = false;
    std::vector<const CommandScope*> scopes;  // of the grants that admitted the call
    std::string refusal;                      // when refused: the rejection text
};

// Checks one bridge call of an operation against the grants.
GrantDecision check_grant(const GrantTable& table, std::string_view operation, const CallSource& source);

// Whether a call of one of the application's own commands may reach the command handler:
// only the application's own pages may call them.
bool may_call_app_command(const CallSource& source);

// Whether the URL lies in the given command scopes: allowed by one of them, denied by none.
bool url_in_scopes(const std::vector<const CommandScope*>& scopes, std::string_view url);

}  // namespace platform
