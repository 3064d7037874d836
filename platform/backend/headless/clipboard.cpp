// The clipboard of the in-memory backend: one value kept in memory, the way the system keeps
// it (the last write replaces everything). It answers at once and may be used from any thread,
// so a test can seed it or look into it through clipboard().

#include <mutex>
#include <variant>

#include "headless/headless.hpp"
#include "platform/clipboard.hpp"

namespace platform::headless {

namespace {

struct Html {
    std::string html;
    std::optional<std::string> alt_text;
};

class MemoryClipboard final : public Clipboard {
public:
    Status write_text(const std::string& text) override { return put(text); }
    Status write_html(const std::string& html, const std::optional<std::string>& alt_text) override {
        return put(Html{html, alt_text});
    }
    Status write_image(const ClipboardImage& image) override { return put(image); }
    Status clear() override { return put(std::monostate{}); }

    void read_text(ClipboardTextAnswer answer) override {
        std::optional<std::string> text;
        {
            std::lock_guard lock(mutex_);
            if (const auto* plain = std::get_if<std::string>(&content_)) text = *plain;
            else if (const auto* html = std::get_if<Html>(&content_)) text = html->alt_text;
        }
        answer(std::move(text));
    }

    void read_image(ClipboardImageAnswer answer) override {
        std::optional<ClipboardImage> image;
        {
            std::lock_guard lock(mutex_);
            if (const auto* held = std::get_if<ClipboardImage>(&content_)) image = *held;
        }
        answer(std::move(image));
    }

private:
    using Content = std::variant<std::monostate, std::string, Html, ClipboardImage>;
    Status put(Content content) {
        std::lock_guard lock(mutex_);
        content_ = std::move(content);
        return Status::success();
    }

    std::mutex mutex_;
    Content content_;
};

}  // namespace

Clipboard* HeadlessBackend::clipboard() {
    std::call_once(clipboard_made_, [this] { clipboard_ = std::make_shared<MemoryClipboard>(); });
    return clipboard_.get();
}

}  // namespace platform::headless
