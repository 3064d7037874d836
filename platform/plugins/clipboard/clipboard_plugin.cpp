// The clipboard plug-in: the system clipboard, through the backend, for the application's own
// pages (the toolbar's Copy link writes the site's address here).
//
//   write_text {text}             -> null
//   write_html {html, altText?}   -> null   (plain-text readers get altText, or nothing)
//   write_image {image}           -> null   (image: {width, height, rgba: Base64})
//   clear                         -> null
//   read_text                     -> the text, or null when the clipboard holds none
//   read_image                    -> {width, height, rgba}, or null when it holds no image

#include <algorithm>
#include <memory>

#include "clipboard_image.hpp"
#include "platform/call_handoff.hpp"
#include "platform/clipboard.hpp"
#include "platform/utf8.hpp"
#include "plugins/plugins.hpp"
#include "shared/call_values.hpp"

namespace plugins {

namespace {

using platform::ArgError;
using platform::Call;
using platform::Json;

class ClipboardPlugin : public platform::Plugin {
public:
    std::string name() const override { return "clipboard"; }

    bool handle_call(const std::string& operation, Call& call) override {
        static const char* const operations[] = {"write_text", "write_html", "write_image",
                                                 "clear",      "read_text",  "read_image"};
        if (std::find(std::begin(operations), std::end(operations), operation) == std::end(operations)) return false;
        auto* clipboard = platform::clipboard(call.app());
        if (!clipboard) {
            platform::reject_call(std::move(call), "the clipboard is not available on this system");
            return true;
        }
        if (operation == "write_text") write_text(call, *clipboard);
        else if (operation == "write_html") write_html(call, *clipboard);
        else if (operation == "write_image") write_image(call, *clipboard);
        else if (operation == "clear") platform::answer_call(std::move(call), clipboard->clear());
        else if (operation == "read_text") read_text(call, *clipboard);
        else read_image(call, *clipboard);
        return true;
    }

private:
    static void write_text(Call& call, platform::Clipboard& clipboard) {
        auto text = platform::value_or_reject(call, platform::read_call_arg<std::string>(call, "text"));
        if (!text) return;
        platform::answer_call(std::move(call), clipboard.write_text(*text));
    }

    static void write_html(Call& call, platform::Clipboard& clipboard) {
        auto html = platform::value_or_reject(call, platform::read_call_arg<std::string>(call, "html"));
        if (!html) return;
        std::optional<std::string> alt_text;
        if (auto found = platform::find_call_arg(call, "altText"); std::holds_alternative<const Json*>(found)) {
            const Json& value = *std::get<const Json*>(found);
            if (!value.is_null()) {
                alt_text = platform::value_or_reject(call, platform::read_call_arg<std::string>(call, "altText"));
                if (!alt_text) return;
            }
        }
        platform::answer_call(std::move(call), clipboard.write_html(*html, alt_text));
    }

    static void write_image(Call& call, platform::Clipboard& clipboard) {
        auto image = platform::value_or_reject(
            call, platform::read_call_arg_with<platform::ClipboardImage>(call, "image", clipboard::image_from_json));
        if (!image) return;
        platform::answer_call(std::move(call), clipboard.write_image(*image));
    }

    static void read_text(Call& call, platform::Clipboard& clipboard) {
        auto reply = platform::answer_later(std::move(call));
        clipboard.read_text([reply](platform::Result<std::optional<std::string>> text) {
            if (!text) reply(platform::make_error(text.error()));
            else if (!*text) reply(Json(nullptr));
            // Another program may have put bytes that are not UTF-8 there; the answer must be JSON.
            else reply(Json(platform::to_well_formed_utf8(**text)));
        });
    }

    static void read_image(Call& call, platform::Clipboard& clipboard) {
        auto reply = platform::answer_later(std::move(call));
        clipboard.read_image([reply](platform::Result<std::optional<platform::ClipboardImage>> image) {
            if (!image) reply(platform::make_error(image.error()));
            else if (!*image) reply(Json(nullptr));
            else reply(clipboard::image_to_json(**image));
        });
    }
};

}  // namespace

platform::PluginPtr clipboard_plugin() { return std::make_shared<ClipboardPlugin>(); }

}  // namespace plugins
