/*
 * Converts clipboard images to and from the JSON a page exchanges: an object with width, height
 * and the RGBA bytes as Base64 text. image_from_json checks the sides, then the pixel count, then
 * decodes rgba, then compares its length, so nothing is decoded for a refused size; each failure
 * answers with a Refusal whose text says what was wrong. image_to_json writes the same shape back.
 */
#include "clipboard_image.hpp"

#include "platform/base64.hpp"
#include "shared/call_values.hpp"

namespace plugins::clipboard {

using platform::Json;
using platform::Refusal;

namespace {

// A missing key, a non-integer such as 2.5, zero, a negative or a side above max_image_side all
// give none; the value is read as 64 bits so a negative can be caught before the narrowing.
std::optional<std::uint32_t> side(const Json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_number_integer()) return std::nullopt;
    auto value = object[key].get<std::int64_t>();
    if (value < 1 || value > max_image_side) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

platform::Conversion<platform::ClipboardImage> image_from_json(const Json& value) {
    const std::string shape = ", expected {width, height, rgba: Base64 text}";
    if (!value.is_object()) return Refusal{"invalid type: " + platform::describe_unexpected(value) + shape};
    auto width = side(value, "width");
    auto height = side(value, "height");
    if (!width || !height)
        return Refusal{"invalid image: width and height must be whole numbers from 1 to " + std::to_string(max_image_side)};
    // The product is taken in 64 bits so two large sides cannot wrap around before the comparison.
    if (std::uint64_t(*width) * *height > max_image_pixels)
        return Refusal{"invalid image: more than " + std::to_string(max_image_pixels) + " pixels"};
    if (!value.contains("rgba") || !value["rgba"].is_string()) return Refusal{"invalid image: rgba is missing" + shape};
    auto bytes = platform::decode_base64(value["rgba"].get_ref<const std::string&>());
    if (!bytes) return Refusal{"invalid image: rgba is not Base64 text"};
    // Four bytes per pixel: a 2 x 3 image needs 24 bytes of rgba, no more and no fewer.
    const std::size_t expected = std::size_t(*width) * *height * 4;
    if (bytes->size() != expected)
        return Refusal{"invalid image: " + std::to_string(*width) + " x " + std::to_string(*height) + " pixels take " +
                       std::to_string(expected) + " bytes of rgba, not " + std::to_string(bytes->size())};
    platform::ClipboardImage image;
    image.width = *width;
    image.height = *height;
    image.rgba.assign(bytes->begin(), bytes->end());
    return image;
}

Json image_to_json(const platform::ClipboardImage& image) {
    return {{"width", image.width},
            {"height", image.height},
            {"rgba", platform::encode_base64(image.rgba)}};
}

}  // namespace plugins::clipboard
