// The grant check of the command bridge: a call of "<plug-in>:<operation>" runs only when a
// grant names the operation, covers the calling window (or web view) and admits the kind of
// page that calls. The application's own commands are for the application's own pages alone.

#include <algorithm>

#include "patterns.hpp"
#include "platform/grants.hpp"
#include "platform/url.hpp"

namespace platform {

namespace {

// Either a window pattern matching the window label or a web-view pattern matching the web-view
// label is enough. A grant with both lists empty covers nothing.
bool covers_caller(const Grant& grant, const CallSource& source) {
    const auto matches = [](const std::vector<std::string>& patterns, const std::string& label) {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&](const std::string& pattern) { return grants::glob_matches(pattern, label); });
    };
    return matches(grant.windows, source.window_label) || matches(grant.webviews, source.webview_label);
}

// An address that cannot be parsed matches no pattern, and so does an unreadable pattern.
bool page_address_matches(const std::vector<std::string>& patterns, const std::string& page_url) {
    auto url = Url::parse(page_url);
    if (!url) return false;
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
        return grants::url_matches_pattern(pattern, *url).value_or(false);
    });
}

// Own pages need an own_pages grant. Remote pages need a remote_pages grant whose remote_urls
// match the page address. Any other origin value falls through to false.
bool admits_origin(const Grant& grant, const CallSource& source) {
    switch (grant.origin) {
    case GrantOrigin::own_pages:
        return source.kind == CallerKind::own_page;
    case GrantOrigin::remote_pages:
        return source.kind == CallerKind::remote_page && page_address_matches(grant.remote_urls, source.page_url);
    }
    return false;
}

std::string caller_text(const CallSource& source) {
    return source.kind == CallerKind::own_page ? "for the application's own pages"
                                               : "for remote pages (" + source.page_url + ")";
}

}  // namespace

// The grants are filtered in three stages: they must name the operation, cover the caller, then
// admit its origin. The refusal text names the first stage at which no grant was left. When
// test_operation_match is set, it replaces plain equality of operation names.
GrantDecision check_grant(const GrantTable& table, std::string_view operation, const CallSource& source) {
    GrantDecision decision;
    const std::string name(operation);

    std::vector<const Grant*> named;
    for (const auto& grant : table.grants) {
        const bool names = table.test_operation_match ? table.test_operation_match(grant.operation, name)
                                                      : grant.operation == name;
        if (names) named.push_back(&grant);
    }
    if (named.empty()) {
        decision.refusal = name + " not allowed: no capability grant names this operation";
        return decision;
    }

    std::vector<const Grant*> covering;
    for (const Grant* grant : named)
        if (covers_caller(*grant, source)) covering.push_back(grant);
    if (covering.empty()) {
        decision.refusal = name + " not allowed on window \"" + source.window_label + "\" (web view \"" +
                           source.webview_label + "\"): no capability grant covers it";
        return decision;
    }

    std::vector<const Grant*> admitting;
    for (const Grant* grant : covering)
        if (admits_origin(*grant, source)) admitting.push_back(grant);
    if (admitting.empty()) {
        decision.refusal = name + " not allowed on window \"" + source.window_label + "\" " + caller_text(source);
        return decision;
    }

    decision.allowed = true;
    for (const Grant* grant : admitting) {
        // A grant without a scope index, or with one past the end of command_scopes, adds no
        // scope. Duplicates are removed by pointer, and the pointers stay valid only while the
        // table is unchanged.
        if (!grant->command_scope || *grant->command_scope >= table.command_scopes.size()) continue;
        const CommandScope* scope = &table.command_scopes[*grant->command_scope];
        if (std::find(decision.scopes.begin(), decision.scopes.end(), scope) == decision.scopes.end())
            decision.scopes.push_back(scope);
    }
    return decision;
}

// No grant is consulted here; only the caller's kind decides.
bool may_call_app_command(const CallSource& source) { return source.kind == CallerKind::own_page; }

// A URL that cannot be parsed, or an empty scope list, is refused. A deny in any scope refuses the
// URL, even if an allow in an earlier scope already matched.
bool url_in_scopes(const std::vector<const CommandScope*>& scopes, std::string_view url) {
    auto parsed = Url::parse(url);
    if (!parsed) return false;
    bool allowed = false;
    for (const CommandScope* scope : scopes) {
        if (!scope) continue;
        for (const auto& pattern : scope->deny) {
            // A deny pattern that cannot be read refuses everything rather than nothing.
            if (grants::url_matches_pattern(pattern, *parsed).value_or(true)) return false;
        }
        for (const auto& pattern : scope->allow)
            if (grants::url_matches_pattern(pattern, *parsed).value_or(false)) allowed = true;
    }
    return allowed;
}

}  // namespace platform
