/*
 * Keeps, per owner, the notification channels and action types that pages create, and answers the
 * lookups a notification makes by channel or type id. Each public method checks its whole argument
 * before taking `mutex_`, then reaches the owner's Book through key_of. Readers use find_book and
 * never make a book. Writers go through book_for_writing, which makes a book on first use and
 * enforces the cap on site books. Channels are stored as the JSON a page gets back from
 * list_channels, and action types as an id with (id, title) pairs; a call refused by a check
 * leaves every book as it was.
 */
#include "channel_book.hpp"

#include <algorithm>
#include <unordered_map>

#include "notification_options.hpp"

namespace plugins::notification {

using platform::Json;

namespace {

// Reads `key` as a name that is present, a string, not empty, and that cut_text leaves whole at
// max_name_characters; `what` only begins the error text, as in "a channel needs `id`, ...". An
// accepted name is returned exactly as sent, never shortened.
platform::Result<std::string> required_name(const Json& object, const char* key, const char* what) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get<std::string>().empty())
        return platform::make_error(std::string(what) + " needs `" + key + "`, a text that is not empty");
    std::string text = found->get<std::string>();
    // If cut_text gives back anything other than the text itself, the text is over the limit, so
    // it is refused rather than stored cut.
    if (cut_text(text, max_name_characters) != text)
        return platform::make_error(std::string(what) + " `" + key + "` is longer than " +
                                    std::to_string(max_name_characters) + " characters");
    return text;
}

// Copies an optional member into `channel` after checking it.
platform::Status copy_optional(const Json& args, Json& channel, const char* key) {
    auto found = args.find(key);
    // A missing key and an explicit null both leave the member out of the stored channel.
    if (found == args.end() || found->is_null()) return platform::Status::success();
    const std::string name(key);
    // The checks go by key name; each of the seven keys that create_channel passes falls into one
    // of these branches.
    if (name == "description" || name == "sound" || name == "lightColor") {
        if (!found->is_string()) return platform::make_error("channel `" + name + "` must be a text");
        if (cut_text(found->get<std::string>(), 1000) != found->get<std::string>())
            return platform::make_error("channel `" + name + "` is longer than 1000 characters");
    } else if (name == "lights" || name == "vibration") {
        if (!found->is_boolean()) return platform::make_error("channel `" + name + "` must be true or false");
    } else if (name == "importance") {
        // importance takes 0 through 5, so 3 is kept while 6 or 2.5 is refused; visibility below
        // takes only -1, 0 and 1.
        if (!found->is_number_integer() || *found < 0 || *found > 5)
            return platform::make_error("channel `importance` must be a whole number from 0 to 5");
    } else if (name == "visibility") {
        if (!found->is_number_integer() || *found < -1 || *found > 1)
            return platform::make_error("channel `visibility` must be -1, 0 or 1");
    }
    // The value is stored as the page sent it, so list_channels returns the same JSON type.
    channel[key] = *found;
    return platform::Status::success();
}

}  // namespace

// All of the application's own pages share one key with an empty label and origin; a site's key
// also carries its web view label and origin, so one origin in two views gets two books.
ChannelBook::BookKey ChannelBook::key_of(const Owner& owner) {
    if (owner.own_page) return {true, std::string(), std::string()};
    return {false, owner.webview_label, owner.origin};
}

const ChannelBook::Book* ChannelBook::find_book(const Owner& owner) const {
    auto found = books_.find(key_of(owner));
    return found == books_.end() ? nullptr : &found->second;
}

platform::Result<ChannelBook::Book*> ChannelBook::book_for_writing(const Owner& owner) {
    const BookKey key = key_of(owner);
    if (auto found = books_.find(key); found != books_.end()) return &found->second;
    if (!owner.own_page) {
        // Counts only site books (first tuple element false), so the application's book is never
        // counted or refused; the count runs only when a new book would be made, so a site that
        // already has one keeps writing at the cap.
        const auto sites = std::count_if(books_.begin(), books_.end(), [](const auto& book) { return !std::get<0>(book.first); });
        if (static_cast<std::size_t>(sites) >= max_site_books)
            return platform::make_error("too many sites keep notification channels or action types (at most " +
                                        std::to_string(max_site_books) + ")");
    }
    // operator[] makes an empty Book; std::map nodes do not move, so the pointer stays valid while
    // the entry exists.
    return &books_[key];
}

platform::Status ChannelBook::create_channel(const Owner& owner, const Json& args) {
    if (!args.is_object()) return platform::make_error("create_channel needs an object with `id` and `name`");
    auto id = required_name(args, "id", "a channel");
    if (!id) return platform::make_error(id.error());
    auto name = required_name(args, "name", "a channel");
    if (!name) return platform::make_error(name.error());
    // A fresh object holds only id, name and the optional keys that passed, so other members of
    // `args` never reach list_channels.
    Json channel = {{"id", *id}, {"name", *name}};
    for (const char* key : {"description", "sound", "lights", "lightColor", "vibration", "importance", "visibility"})
        if (auto copied = copy_optional(args, channel, key); !copied) return copied;

    std::lock_guard lock(mutex_);
    auto book = book_for_writing(owner);
    if (!book) return platform::make_error(book.error());
    auto& channels = (*book)->channels;
    // A channel with the same id is replaced in place: it keeps its position in list order and
    // does not count against max_channels, so a full book can still update any of its channels.
    auto same = std::find_if(channels.begin(), channels.end(), [&](const Json& c) { return c["id"] == *id; });
    if (same != channels.end()) {
        *same = std::move(channel);
        return platform::Status::success();
    }
    if (channels.size() >= max_channels)
        return platform::make_error("too many notification channels (at most " + std::to_string(max_channels) + ")");
    channels.push_back(std::move(channel));
    return platform::Status::success();
}

platform::Status ChannelBook::delete_channel(const Owner& owner, const Json& args) {
    if (!args.is_object()) return platform::make_error("delete_channel needs an object with `id`");
    auto id = required_name(args, "id", "delete_channel");
    if (!id) return platform::make_error(id.error());
    std::lock_guard lock(mutex_);
    // An owner without a book is not given one, and an unknown id erases nothing; both cases
    // succeed.
    if (auto found = books_.find(key_of(owner)); found != books_.end())
        std::erase_if(found->second.channels, [&](const Json& c) { return c["id"] == *id; });
    return platform::Status::success();
}

Json ChannelBook::list_channels(const Owner& owner) const {
    std::lock_guard lock(mutex_);
    const Book* book = find_book(owner);
    // A copy of the channels as a JSON array; an owner that never created one gets [].
    return book ? Json(book->channels) : Json::array();
}

bool ChannelBook::has_channel(const Owner& owner, const std::string& id) const {
    std::lock_guard lock(mutex_);
    const Book* book = find_book(owner);
    return book && std::any_of(book->channels.begin(), book->channels.end(), [&](const Json& c) { return c["id"] == id; });
}

platform::Status ChannelBook::register_action_types(const Owner& owner, const Json& args) {
    const Json* types = args.is_object() && args.contains("types") ? &args["types"] : nullptr;
    if (!types || !types->is_array()) return platform::make_error("register_action_types needs `types`, a list");
    // Remote pages call this on the event loop: a list that can never fit is refused unread.
    if (types->size() > max_action_types)
        return platform::make_error("too many action types (at most " + std::to_string(max_action_types) + ")");

    // Every type is parsed into `read` first, so a bad entry anywhere returns before the lock is
    // taken and nothing is kept.
    std::vector<std::pair<std::string, std::vector<Action>>> read;
    for (const Json& type : *types) {
        if (!type.is_object()) return platform::make_error("each action type must be an object with `id` and `actions`");
        auto id = required_name(type, "id", "an action type");
        if (!id) return platform::make_error(id.error());
        const Json* actions = type.contains("actions") ? &type["actions"] : nullptr;
        if (!actions || !actions->is_array())
            return platform::make_error("action type \"" + *id + "\" needs `actions`, a list");
        if (actions->size() > max_actions_per_type)
            return platform::make_error("action type \"" + *id + "\" has more than " +
                                        std::to_string(max_actions_per_type) + " actions");
        std::vector<Action> kept;
        for (const Json& action : *actions) {
            if (!action.is_object()) return platform::make_error("each action must be an object with `id` and `title`");
            auto action_id = required_name(action, "id", "an action");
            if (!action_id) return platform::make_error(action_id.error());
            auto title = required_name(action, "title", "an action");
            if (!title) return platform::make_error(title.error());
            // "default" is the service's key for a click on the notification itself.
            if (*action_id == "default") return platform::make_error("an action may not have the id \"default\"");
            // Members of an action other than id and title are not read.
            kept.push_back({*action_id, *title});
        }
        read.emplace_back(*id, std::move(kept));
    }

    std::lock_guard lock(mutex_);
    const Book* existing = find_book(owner);
    // The merge works on a copy, so the max_action_types check below can refuse the whole call and
    // leave the book unchanged.
    auto merged = existing ? existing->action_types : decltype(Book::action_types){};
    std::unordered_map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < merged.size(); ++i) position.emplace(merged[i].first, i);
    for (auto& type : read) {
        // emplace both finds and inserts: a new id gets the next index, while an id already
        // present, stored or earlier in this call, has its actions replaced at its old position.
        // For stored [a, b] and a call [b, c, c2] where c2 also has id c, the result is [a, b',
        // c2], size 3.
        auto [same, added] = position.emplace(type.first, merged.size());
        if (added) merged.push_back(std::move(type));
        else merged[same->second].second = std::move(type.second);
    }
    if (merged.size() > max_action_types)
        return platform::make_error("too many action types (at most " + std::to_string(max_action_types) + ")");
    // The book is fetched for writing only after every check, so a refused call does not take up a
    // site book slot.
    auto book = book_for_writing(owner);
    if (!book) return platform::make_error(book.error());
    (*book)->action_types = std::move(merged);
    return platform::Status::success();
}

std::optional<std::vector<Action>> ChannelBook::actions_of(const Owner& owner, const std::string& type_id) const {
    std::lock_guard lock(mutex_);
    const Book* book = find_book(owner);
    if (!book) return std::nullopt;
    // A linear search that returns a copy of the buttons; nullopt covers both a missing book and
    // an unknown id.
    for (const auto& [id, actions] : book->action_types)
        if (id == type_id) return actions;
    return std::nullopt;
}

}  // namespace plugins::notification
