#include <string>

#include "platform/json.hpp"

namespace platform {

namespace {

std::string too_deep_text() { return "JSON text nested deeper than " + std::to_string(max_json_depth) + " levels"; }

}  // namespace

Result<Json> parse_json_text(std::string_view text) {
    // The parser itself keeps its nesting on the heap; what must never come into being is the
    // deep value. A container that opens beyond the limit is dropped at once (and everything in
    // it), and the whole text is refused afterwards.
    bool too_deep = false;
    const Json::parser_callback_t watch_depth = [&too_deep](int depth, Json::parse_event_t event, Json&) {
        if (event != Json::parse_event_t::object_start && event != Json::parse_event_t::array_start) return true;
        // `depth` counts the containers already open around this one.
        if (static_cast<std::size_t>(depth) < max_json_depth) return true;
        too_deep = true;
        return false;
    };
    Json value;
    try {
        value = Json::parse(text, watch_depth);
    } catch (const Json::parse_error& error) {
        if (too_deep) return make_error(too_deep_text());
        return make_error("not JSON text (syntax error at byte " + std::to_string(error.byte) + ")");
    } catch (const Json::out_of_range&) {
        // "1e999": a number beyond what a double holds.
        return make_error("not JSON text (a number out of range)");
    } catch (const Json::exception&) {
        return make_error("not JSON text");
    }
    if (too_deep) return make_error(too_deep_text());
    return value;
}

}  // namespace platform
