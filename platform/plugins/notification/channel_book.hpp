#pragma once
// Notification channels and action types. Linux desktops have neither, so they are kept in
// memory for the life of the process: list_channels answers what was created, and a
// notification that names an action type gets its buttons. Both lists are capped, since remote
// pages may call these too.

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json.hpp"
#include "platform/result.hpp"

namespace plugins::notification {

struct Action {
    std::string id;
    std::string title;
};

class ChannelBook {
public:
    static constexpr std::size_t max_channels = 64;
    static constexpr std::size_t max_action_types = 64;
    static constexpr std::size_t max_actions_per_type = 8;

    // create_channel: {id, name, description?, sound?, lights?, lightColor?, vibration?,
    // importance?, visibility?}. A channel with the same id is replaced.
    platform::Status create_channel(const platform::Json& args);
    // delete_channel: {id}. Deleting a channel that does not exist changes nothing.
    platform::Status delete_channel(const platform::Json& args);
    // The channels in the order of creation.
    platform::Json list_channels() const;
    bool has_channel(const std::string& id) const;

    // register_action_types: {types: [{id, actions: [{id, title, ...}]}]}. A type with the same id
    // is replaced; the call is checked whole before anything is kept.
    platform::Status register_action_types(const platform::Json& args);
    std::optional<std::vector<Action>> actions_of(const std::string& type_id) const;

private:
    mutable std::mutex mutex_;
    std::vector<platform::Json> channels_;
    std::vector<std::pair<std::string, std::vector<Action>>> action_types_;
};

}  // namespace plugins::notification
