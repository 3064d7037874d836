/*
 * Turns an icon value from a call into a shared image. A string is read as an image file, an
 * unsigned integer is looked up as an ImageResource in the resource table, and null stays a null
 * pointer. take_icon wraps this for one option key and rejects the call itself, so its caller only
 * has to stop on nullopt.
 */
#include "builtin_plugins/image_resource.hpp"

#include "builtin_plugins/image_files.hpp"
#include "builtin_plugins/tray_menu_args.hpp"

namespace platform::detail {

Result<std::shared_ptr<const RgbaImage>> image_from_value(const AppHandle& app, const Json& value) {
    if (value.is_null()) return std::shared_ptr<const RgbaImage>();
    if (value.is_string()) {
        auto image = read_image_file(app, value.get<std::string>());
        if (!image) return make_error(image.error());
        // The decoded image moves into a newly made shared object.
        return std::shared_ptr<const RgbaImage>(std::make_shared<RgbaImage>(std::move(*image)));
    }
    // A value that as_uint32 refuses falls through to the type error below.
    if (auto id = as_uint32(value)) {
        auto resource = resource_table(app).get<ImageResource>(*id);
        if (!resource) return make_error("resource id " + std::to_string(*id) + " is not an image");
        return resource->image();
    }
    return make_error("invalid type: " + describe_unexpected(value) + ", expected an image path or an image resource id");
}

std::optional<std::shared_ptr<const RgbaImage>> take_icon(Call& call, const Json& options, std::string_view key) {
    auto found = options.find(std::string(key));
    // An absent key means no icon, not an error.
    if (found == options.end()) return std::shared_ptr<const RgbaImage>();
    // The type is checked here so that the rejection names the option key; the messages from
    // image_from_value carry no key.
    if (!found->is_null() && !found->is_string() && !found->is_number_integer()) {
        reject_call(std::move(call), ArgError{std::string(key), call.command(),
                                              "invalid type: " + describe_unexpected(*found) +
                                                  ", expected an image path or an image resource id"}
                                         .text());
        return std::nullopt;
    }
    auto image = image_from_value(call.app(), *found);
    if (!image) {
        reject_call(std::move(call), image.error());
        return std::nullopt;
    }
    return *image;
}

}  // namespace platform::detail
