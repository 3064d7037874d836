// The image service: pages make images and read their pixels back, and hand them to trays and
// menus by resource id.
//   new {rgba, width, height}  -> rid     rgba: Base64 of width * height * 4 bytes
//   from_bytes {bytes}         -> rid     bytes: Base64 of a PNG, ICO, ... file
//   from_path {path}           -> rid     under the path rule of image_files.hpp
//   rgba {rid}                 -> Base64 of the RGBA pixels, rows top to bottom
//   size {rid}                 -> {width, height}
// An image is given back with "resources:close".

#include "builtin_plugins/image_decode.hpp"
#include "builtin_plugins/image_files.hpp"
#include "builtin_plugins/image_resource.hpp"
#include "builtin_plugins/service_args.hpp"
#include "builtin_plugins/services_list.hpp"
#include "builtin_plugins/tray_menu_args.hpp"
#include "platform/base64.hpp"

namespace platform::detail {

namespace {

std::optional<std::vector<std::uint8_t>> take_bytes(Call& call, std::string_view key) {
    auto text = take_string(call, key);
    if (!text) return std::nullopt;
    auto bytes = decode_base64(*text);
    if (!bytes) {
        reject_call(std::move(call), ArgError{std::string(key), call.command(), "not Base64 text"}.text());
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

void answer_image(Call& call, Result<RgbaImage> image) {
    if (!image) return reject_call(std::move(call), image.error());
    auto resource = std::make_shared<ImageResource>(std::make_shared<const RgbaImage>(std::move(*image)));
    resolve_call(std::move(call), resource_table(call.app()).add(std::move(resource)));
}

class ImageService : public Plugin {
public:
    std::string name() const override { return "image"; }

    bool handle_call(const std::string& operation, Call& call) override {
        if (operation == "new") make_new(call);
        else if (operation == "from_bytes") from_bytes(call);
        else if (operation == "from_path") from_path(call);
        else if (operation == "rgba") rgba(call);
        else if (operation == "size") size(call);
        else return false;
        return true;
    }

private:
    static void make_new(Call& call) {
        auto rgba = take_bytes(call, "rgba");
        if (!rgba) return;
        auto width = take_uint32(call, "width");
        if (!width) return;
        auto height = take_uint32(call, "height");
        if (!height) return;
        answer_image(call, make_rgba_image(std::move(*rgba), *width, *height));
    }

    static void from_bytes(Call& call) {
        auto bytes = take_bytes(call, "bytes");
        if (!bytes) return;
        answer_image(call, decode_image(*bytes));
    }

    static void from_path(Call& call) {
        auto path = take_string(call, "path");
        if (!path) return;
        answer_image(call, read_image_file(call.app(), *path));
    }

    static void rgba(Call& call) {
        auto image = take_resource<ImageResource>(call, "an image");
        if (!image) return;
        resolve_call(std::move(call), encode_base64(image->image()->rgba));
    }

    static void size(Call& call) {
        auto image = take_resource<ImageResource>(call, "an image");
        if (!image) return;
        resolve_call(std::move(call), Json{{"width", image->image()->width}, {"height", image->image()->height}});
    }
};

}  // namespace

PluginPtr image_service() { return std::make_shared<ImageService>(); }

}  // namespace platform::detail
