#pragma once
// Notification channels and action types. Linux desktops have neither, so they are kept in
// memory for the life of the process: list_channels answers what was created, and a
// notification that names an action type gets its buttons. Each owner has a book of its own
// (the application's own pages share one; a site has one per web view and origin, as for its
// notifications): a page sees, changes and names only its own channels and action types. The
// books are capped, since remote pages may call these too.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "notification_registry.hpp"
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
    // Sites that keep channels or action types at once (the application's own pages always may).
    static constexpr std::size_t max_site_books = 256;

    // create_channel: {id, name, description?, sound?, lights?, lightColor?, vibration?,
    // importance?, visibility?}. The owner's channel with the same id is replaced.
    platform::Status create_channel(const Owner& owner, const platform::Json& args);
    // delete_channel: {id}. Deleting a channel that does not exist changes nothing.
    platform::Status delete_channel(const Owner& owner, const platform::Json& args);
    // The owner's channels in the order of creation.
    platform::Json list_channels(const Owner& owner) const;
    bool has_channel(const Owner& owner, const std::string& id) const;

    // register_action_types: {types: [{id, actions: [{id, title, ...}]}]}. The owner's type with
    // the same id is replaced; the call is checked whole before anything is kept.
    platform::Status register_action_types(const Owner& owner, const platform::Json& args);
    std::optional<std::vector<Action>> actions_of(const Owner& owner, const std::string& type_id) const;

private:
    struct Book {
        std::vector<platform::Json> channels;
        std::vector<std::pair<std::string, std::vector<Action>>> action_types;
    };
    // The application, or a site's web view and origin.
    using BookKey = std::tuple<bool, std::string, std::string>;
    static BookKey key_of(const Owner& owner);
    const Book* find_book(const Owner& owner) const;
    // The owner's book, made on first use; none when too many sites keep one already.
    platform::Result<Book*> book_for_writing(const Owner& owner);

    mutable std::mutex mutex_;
    std::map<BookKey, Book> books_;
};

}  // namespace plugins::notification
