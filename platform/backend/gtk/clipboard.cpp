// The system clipboard through GtkClipboard (the CLIPBOARD selection of X11). Writes make this
// program the clipboard's owner; reads ask the owner asynchronously (gtk_clipboard_request_*),
// so the event loop never waits for another program.

#include <algorithm>
#include <memory>

#include "gtk_backend.hpp"
#include "platform/clipboard.hpp"

namespace platform::gtk {

namespace {

// The clipboard returned here belongs to GTK and is never unreferenced here; each method looks it
// up again on every call.
GtkClipboard* system_clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// Lets a clipboard manager keep what was written after the program ends.
void offer_to_store(GtkClipboard* clipboard) { gtk_clipboard_set_can_store(clipboard, nullptr, 0); }

// The data handed to gtk_clipboard_set_with_data: this program allocates it, forget_html deletes
// it once the program stops owning the clipboard, and it is read in between by provide_html.
struct HtmlContent {
    std::string html;
    std::optional<std::string> alt_text;
};

// These values go into the target list and come back as `info` in provide_html, telling it which
// form the requester asked for: text_target covers every text target GTK adds for plain text.
enum HtmlTarget : guint { html_target = 1, text_target = 2 };

// Called when another program asks for the content; a text request with no alt_text leaves the
// selection data unset, so the requester gets nothing.
void provide_html(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data) {
    const auto* content = static_cast<const HtmlContent*>(data);
    if (info == html_target) {
        gtk_selection_data_set(selection, gdk_atom_intern_static_string("text/html"), 8,
                               reinterpret_cast<const guchar*>(content->html.data()), static_cast<gint>(content->html.size()));
    } else if (info == text_target && content->alt_text) {
        gtk_selection_data_set_text(selection, content->alt_text->data(), static_cast<gint>(content->alt_text->size()));
    }
}

// GTK calls this once the clipboard is taken over or cleared, which ends the life of the
// HtmlContent.
void forget_html(GtkClipboard*, gpointer data) { delete static_cast<HtmlContent*>(data); }

// Callbacks for the empty owner that clear() sets up: there is nothing to hand out, and the user
// data is null, so there is nothing to free.
void nothing_to_provide(GtkClipboard*, GtkSelectionData*, guint, gpointer) {}
void nothing_to_forget(GtkClipboard*, gpointer) {}

// Copies into tightly packed RGBA, four bytes per pixel and no row padding. Example: a 2×1 image
// with 3 channels gives 8 bytes, each pixel's fourth byte set to 255.
ClipboardImage to_rgba(GdkPixbuf* pixbuf) {
    ClipboardImage image;
    image.width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(pixbuf));
    image.height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(pixbuf));
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    auto* out = image.rgba.data();
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // Rows start at multiples of the rowstride, which may be wider than width × channels.
        const guchar* row = pixels + std::size_t(y) * stride;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const guchar* pixel = row + std::size_t(x) * channels;
            *out++ = pixel[0];
            *out++ = pixel[1];
            *out++ = pixel[2];
            *out++ = channels == 4 ? pixel[3] : 255;
        }
    }
    return image;
}

class GtkClipboardAccess final : public Clipboard {
public:
    Status write_text(const std::string& text) override {
        GtkClipboard* clipboard = system_clipboard();
        gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
        offer_to_store(clipboard);
        return Status::success();
    }

    // text/html is always offered; the plain-text targets are added only when alt_text is given.
    Status write_html(const std::string& html, const std::optional<std::string>& alt_text) override {
        GtkTargetList* list = gtk_target_list_new(nullptr, 0);
        gtk_target_list_add(list, gdk_atom_intern_static_string("text/html"), 0, html_target);
        if (alt_text) gtk_target_list_add_text_targets(list, text_target);
        gint count = 0;
        GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
        gtk_target_list_unref(list);
        GtkClipboard* clipboard = system_clipboard();
        // If taking the clipboard over fails, GTK never calls forget_html, so the content is
        // deleted below instead.
        auto* content = new HtmlContent{html, alt_text};
        const bool owned =
            gtk_clipboard_set_with_data(clipboard, targets, static_cast<guint>(count), provide_html, forget_html, content);
        gtk_target_table_free(targets, count);
        if (!owned) {
            delete content;
            return make_error("the clipboard could not be taken over");
        }
        offer_to_store(clipboard);
        return Status::success();
    }

    // Expects `rgba` to hold width × height × 4 bytes, 8 bits per sample with alpha, rows width ×
    // 4 bytes apart.
    Status write_image(const ClipboardImage& image) override {
        GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                                      static_cast<int>(image.height), static_cast<int>(image.width * 4));
        // The pixbuf keeps its own reference to the bytes, so this one can go.
        g_bytes_unref(bytes);
        if (!pixbuf) return make_error("the image could not be made");
        GtkClipboard* clipboard = system_clipboard();
        gtk_clipboard_set_image(clipboard, pixbuf);
        g_object_unref(pixbuf);
        offer_to_store(clipboard);
        return Status::success();
    }

    Status clear() override {
        // gtk_clipboard_clear lets go only of what this program owns; owning the clipboard
        // first (with nothing in it) empties it whoever held it.
        GtkClipboard* clipboard = system_clipboard();
        // Static so that it outlives the call; it is a private type that no program asks for.
        static const GtkTargetEntry placeholder{const_cast<gchar*>("application/x-quenda-nothing"), 0, 0};
        if (!gtk_clipboard_set_with_data(clipboard, &placeholder, 1, nothing_to_provide, nothing_to_forget, nullptr))
            return make_error("the clipboard could not be taken over");
        gtk_clipboard_clear(clipboard);
        return Status::success();
    }

    // The answer lives on the heap for as long as the request waits. The callback wraps it in a
    // unique_ptr so that it is freed after answering. A null text (nothing that can be read as
    // text) answers nullopt.
    void read_text(ClipboardTextAnswer answer) override {
        gtk_clipboard_request_text(
            system_clipboard(),
            [](GtkClipboard*, const gchar* text, gpointer data) {
                std::unique_ptr<ClipboardTextAnswer> answer(static_cast<ClipboardTextAnswer*>(data));
                (*answer)(text ? std::optional<std::string>(text) : std::nullopt);
            },
            new ClipboardTextAnswer(std::move(answer)));
    }

    void read_image(ClipboardImageAnswer answer) override {
        gtk_clipboard_request_image(
            system_clipboard(),
            [](GtkClipboard*, GdkPixbuf* pixbuf, gpointer data) {
                std::unique_ptr<ClipboardImageAnswer> answer(static_cast<ClipboardImageAnswer*>(data));
                // to_rgba reads one byte per channel and at least three channels, so any other
                // layout answers with no image.
                if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || gdk_pixbuf_get_n_channels(pixbuf) < 3) {
                    (*answer)(std::optional<ClipboardImage>());
                    return;
                }
                (*answer)(std::optional<ClipboardImage>(to_rgba(pixbuf)));
            },
            new ClipboardImageAnswer(std::move(answer)));
    }
};

}  // namespace

// Made on first use and kept in clipboard_, so every later call returns the same object.
Clipboard* GtkBackend::clipboard() {
    if (!clipboard_) clipboard_ = std::make_shared<GtkClipboardAccess>();
    return clipboard_.get();
}

}  // namespace platform::gtk
