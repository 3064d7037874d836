/*
 * Builds a MenuNode from a menu:new call. It reads the kind and takes the options map (absent or
 * null means empty). It makes the node either from the kind name or from a predefined entry. It
 * then reads text, id, enabled, checked, accelerator, icon, items and handler, in that order. Each
 * step rejects the call itself on bad input and returns nullopt, so the caller only has to stop;
 * the node is not added to the book here. items_for checks a list of child ids. default_menu
 * builds a fixed menu and adds every node to the book, taking each node's id from its key.
 */
#include "builtin_plugins/menu_build.hpp"

#include <cctype>

#include "builtin_plugins/image_resource.hpp"
#include "builtin_plugins/tray_menu_args.hpp"
#include "platform/app_builder.hpp"
#include "platform/global_shortcut.hpp"

namespace platform::detail {

namespace {

bool valid_channel(const std::string& channel) {
    // A channel is 1 to 128 characters of letters, digits, '-' and '_', because it becomes part of
    // the event name menu-item-<channel>.
    if (channel.empty() || channel.size() > 128) return false;
    for (unsigned char c : channel)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

// Reads one optional option; a present value of the wrong type rejects the call.
template <class T>
bool read_option(Call& call, const Json& options, const char* key, const char* expected, std::optional<T>& out,
                 bool (Json::*is_type)() const) {
    // An absent or null value leaves out unchanged, so a caller that reuses out for several keys
    // must reset it between them.
    auto found = options.find(key);
    if (found == options.end() || found->is_null()) return true;
    // is_type is a Json member function such as is_string, called on the value found.
    if (!((*found).*is_type)()) {
        reject_call(std::move(call), ArgError{std::string("options.") + key, call.command(),
                                              "invalid type: " + describe_unexpected(*found) + ", expected " + expected}
                                         .text());
        return false;
    }
    out = found->get<T>();
    return true;
}

std::optional<MenuNodeKind> kind_from_name(const std::string& name) {
    if (name == "Menu") return MenuNodeKind::menu;
    if (name == "Submenu") return MenuNodeKind::submenu;
    if (name == "MenuItem") return MenuNodeKind::normal;
    if (name == "Check") return MenuNodeKind::check;
    if (name == "Icon") return MenuNodeKind::icon;
    return std::nullopt;
}

// The predefined entry named by `item`; the About entry takes its name, version and icon.
std::optional<std::shared_ptr<MenuNode>> predefined(Call& call, const Json& item) {
    // The product name and version from the app config are the About entry's defaults.
    const auto& config = app_context(call.app()).config;
    std::string name;
    const Json* about = nullptr;
    if (item.is_string()) {
        name = item.get<std::string>();
    } else if (item.is_object() && item.size() == 1) {
        name = item.begin().key();
        about = &item.begin().value();
    }
    // Separator and Quit take no metadata, so {"Quit": ...} falls through to the rejection.
    if (name == "Separator" && !about) return std::make_shared<MenuNode>(MenuNodeKind::separator);
    if (name == "Quit" && !about) {
        auto node = std::make_shared<MenuNode>(MenuNodeKind::quit);
        node->text = "Quit";
        return node;
    }
    if (name == "About") {
        auto node = std::make_shared<MenuNode>(MenuNodeKind::about);
        node->about.name = config.product_name;
        node->about.version = config.version;
        // {"About": null} keeps the defaults, as does the plain string "About".
        if (about && !about->is_null()) {
            if (!about->is_object()) {
                reject_call(std::move(call), ArgError{"options.item", call.command(),
                                                      "invalid type: " + describe_unexpected(*about) +
                                                          ", expected the About entry's metadata (a map)"}
                                                 .text());
                return std::nullopt;
            }
            std::optional<std::string> text;
            if (!read_option(call, *about, "name", "a string", text, &Json::is_string)) return std::nullopt;
            if (text) node->about.name = *text;
            // Reset because read_option leaves text unchanged when version is absent; otherwise
            // the name just read would be taken as the version.
            text.reset();
            if (!read_option(call, *about, "version", "a string", text, &Json::is_string)) return std::nullopt;
            if (text) node->about.version = *text;
            auto icon = take_icon(call, *about, "icon");
            if (!icon) return std::nullopt;
            node->about.icon = *icon;
        }
        // The text follows the final name, so a given name "Foo" gives "About Foo"; a text option
        // read later in build_menu_node still replaces it.
        node->text = "About " + node->about.name;
        return node;
    }
    // Cut, copy, window commands and the like belong to other systems' menus.
    reject_call(std::move(call), "the predefined menu item " + item.dump() +
                                     " is not available here; available: \"About\", \"Separator\", \"Quit\"");
    return std::nullopt;
}

}  // namespace

Result<std::vector<std::shared_ptr<MenuNode>>> items_for(const AppHandle& app, const MenuNode& menu, const Json& value) {
    std::vector<Json> ids;
    // A single id is taken as a list of one.
    if (value.is_array()) ids.assign(value.begin(), value.end());
    else ids.push_back(value);
    std::vector<std::shared_ptr<MenuNode>> items;
    for (const auto& id : ids) {
        auto rid = as_uint32(id);
        // One bad id fails the whole list, and no items are returned.
        if (!rid) return make_error("invalid type: " + describe_unexpected(id) + ", expected the resource id of a menu item");
        auto item = resource_table(app).get<MenuNode>(*rid);
        if (!item) return make_error("resource id " + id.dump() + " is not a menu item");
        if (item->kind == MenuNodeKind::menu) return make_error("a menu cannot be an item of another menu; use a submenu");
        if (item->reaches(&menu)) return make_error("a submenu cannot hold itself");
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<std::shared_ptr<MenuNode>> build_menu_node(Call& call) {
    auto kind_read = value_or_reject(call, read_call_arg<std::string>(call, "kind"));
    if (!kind_read) return std::nullopt;
    const std::string kind_text = *kind_read;
    Json options = Json::object();
    // Options are only taken from an object payload; any other payload, or a null options value,
    // builds with an empty map.
    if (const auto* args = std::get_if<Json>(&call.payload()); args && args->is_object()) {
        if (auto found = args->find("options"); found != args->end() && !found->is_null()) {
            if (!found->is_object()) {
                reject_call(std::move(call), ArgError{"options", call.command(),
                                                      "invalid type: " + describe_unexpected(*found) + ", expected a map"}
                                                 .text());
                return std::nullopt;
            }
            options = *found;
        }
    }

    std::shared_ptr<MenuNode> node;
    // Predefined nodes arrive with their text already set where they have one, which is why the
    // text check below lets About and Quit go without a given text.
    if (kind_text == "Predefined") {
        auto item = options.find("item");
        if (item == options.end()) {
            reject_call(std::move(call), ArgError{"options.item", call.command(),
                                                  "command " + call.command() + " missing required key item"}
                                             .text());
            return std::nullopt;
        }
        auto made = predefined(call, *item);
        if (!made) return std::nullopt;
        node = *made;
    } else if (auto kind = kind_from_name(kind_text)) {
        node = std::make_shared<MenuNode>(*kind);
    } else {
        reject_call(std::move(call), "unknown menu item kind \"" + kind_text +
                                         "\"; expected Menu, Submenu, MenuItem, Check, Icon or Predefined");
        return std::nullopt;
    }

    std::optional<std::string> text;
    if (!read_option(call, options, "text", "a string", text, &Json::is_string)) return std::nullopt;
    // When the kind takes a text, a given text replaces any default; only About and Quit may go
    // without one.
    if (node->has_text()) {
        if (text) node->text = *text;
        else if (node->kind != MenuNodeKind::about && node->kind != MenuNodeKind::quit) {
            reject_call(std::move(call), "a " + kind_text + " needs a text");
            return std::nullopt;
        }
    }
    std::optional<std::string> id;
    if (!read_option(call, options, "id", "a string", id, &Json::is_string)) return std::nullopt;
    if (id) node->id = *id;
    std::optional<bool> flag;
    if (!read_option(call, options, "enabled", "a boolean", flag, &Json::is_boolean)) return std::nullopt;
    if (flag) node->enabled = *flag;
    flag.reset();
    if (!read_option(call, options, "checked", "a boolean", flag, &Json::is_boolean)) return std::nullopt;
    // checked is kept only on a Check item; on any other kind a given value sets it to false.
    if (flag) node->checked = *flag && node->kind == MenuNodeKind::check;
    std::optional<std::string> accelerator;
    if (!read_option(call, options, "accelerator", "a string", accelerator, &Json::is_string)) return std::nullopt;
    if (accelerator) {
        // The accelerator is only validated here; the text as given is stored, not the parsed
        // form.
        if (auto parsed = parse_shortcut(*accelerator); !parsed) {
            reject_call(std::move(call), "invalid accelerator \"" + *accelerator + "\": " + parsed.error());
            return std::nullopt;
        }
        node->accelerator = *accelerator;
    }
    // The icon option is read only for Icon nodes; on any other kind it is ignored.
    if (node->kind == MenuNodeKind::icon) {
        auto icon = take_icon(call, options, "icon");
        if (!icon) return std::nullopt;
        node->icon = *icon;
    }
    if (auto items = options.find("items"); items != options.end() && !items->is_null()) {
        // Items given to a kind that holds none reject the call rather than being ignored.
        if (!node->holds_items()) {
            reject_call(std::move(call), "a " + kind_text + " holds no items");
            return std::nullopt;
        }
        auto found = items_for(call.app(), *node, *items);
        if (!found) {
            reject_call(std::move(call), found.error());
            return std::nullopt;
        }
        // Items replace the node's list only when given; otherwise the list stays as the node was
        // made.
        node->items = std::move(*found);
    }
    std::optional<std::string> channel;
    if (!read_option(call, options, "handler", "a string", channel, &Json::is_string)) return std::nullopt;
    if (channel) {
        if (!valid_channel(*channel)) {
            reject_call(std::move(call), "invalid handler \"" + *channel + "\": use letters, digits, \"-\" and \"_\"");
            return std::nullopt;
        }
        node->channel = *channel;
        // The pick event for this item goes to the webview that sent this call.
        node->owner_webview = call.source().webview_label;
    }
    return node;
}

std::shared_ptr<MenuNode> default_menu(const AppHandle& app, MenuBook& book) {
    const auto& config = app_context(app).config;
    auto about = std::make_shared<MenuNode>(MenuNodeKind::about);
    about->about.name = config.product_name;
    about->about.version = config.version;
    about->text = "About " + config.product_name;
    auto separator = std::make_shared<MenuNode>(MenuNodeKind::separator);
    auto quit = std::make_shared<MenuNode>(MenuNodeKind::quit);
    quit->text = "Quit";
    auto submenu = std::make_shared<MenuNode>(MenuNodeKind::submenu);
    submenu->text = config.product_name;
    submenu->items = {about, separator, quit};
    auto menu = std::make_shared<MenuNode>(MenuNodeKind::menu);
    menu->items = {submenu};
    // Each node is added to the book, and so to the resource table, before its id is set, because
    // the id is its key as text: key 7 gives id "7", which a pick event then reports.
    for (const auto& node : {about, separator, quit, submenu, menu}) {
        book.add_node(app, node);
        node->id = std::to_string(node->key);
    }
    return menu;
}

}  // namespace platform::detail
