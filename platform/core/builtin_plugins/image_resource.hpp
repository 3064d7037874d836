#pragma once
// An image that a page holds by resource id, and the icon arguments of the menu and tray
// services, which name an image by resource id or an image file by path.

#include <memory>

#include "core/tray_menus.hpp"
#include "platform/call.hpp"
#include "platform/resources.hpp"

namespace platform::detail {

class ImageResource : public Resource {
public:
    explicit ImageResource(std::shared_ptr<const RgbaImage> image) : image_(std::move(image)) {}
    const std::shared_ptr<const RgbaImage>& image() const { return image_; }

private:
    std::shared_ptr<const RgbaImage> image_;
};

// The image an icon value names: a path (read under the rule of image_files.hpp), the resource
// id of an image, or null (no icon: a null pointer).
Result<std::shared_ptr<const RgbaImage>> image_from_value(const AppHandle& app, const Json& value);

// Reads the optional icon argument `key` of a call, rejecting the call on a bad value (and then
// giving nullopt). An absent key or null gives a null pointer.
std::optional<std::shared_ptr<const RgbaImage>> take_icon(Call& call, const Json& options, std::string_view key);

}  // namespace platform::detail
