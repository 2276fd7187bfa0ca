// rilo-bench-titlewatch: waits on an X display for a top-level window with a given title.
//
//   rilo-bench-titlewatch TITLE
//
// Prints "ready" once it follows the display, then "found" as soon as a top-level window's
// WM_NAME is exactly TITLE (UTF-8), and ends. The window bench times the program from its start
// to that line. One process that only waits for the X server's events: following every new
// window with a program of its own (xprop) took processor time from the program measured.
// Exit status 1 when the display cannot be opened or closes first.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

template <typename Reply> std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's WM_NAME as its bytes; empty when it has none.
std::string titleOf(xcb_connection_t* connection, xcb_window_t window) {
    constexpr uint32_t kLongest = 4096;
    auto reply =
        owned(xcb_get_property_reply(connection,
                                     xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                                      XCB_GET_PROPERTY_TYPE_ANY, 0, kLongest / 4),
                                     nullptr));
    if (!reply || reply->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            size_t(xcb_get_property_value_length(reply.get()))};
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[1];
    Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    xcb_connection_t* const x = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // A window bench needs no window manager: top-level windows are the root's children.
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &rootEvents);
    // The answer proves that the server has taken the selection.
    atomNamed(x, "WM_NAME");
    std::printf("ready\n");
    std::fflush(stdout);

    const uint32_t windowEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    while (auto event = owned(xcb_wait_for_event(x))) {
        xcb_window_t window = XCB_WINDOW_NONE;
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            // Followed from its creation; a title it already had is read at once.
            window = reinterpret_cast<const xcb_create_notify_event_t*>(event.get())->window;
            xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, &windowEvents);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (changed->atom == XCB_ATOM_WM_NAME && changed->state == XCB_PROPERTY_NEW_VALUE)
                window = changed->window;
            break;
        }
        default:
            break;
        }
        if (window != XCB_WINDOW_NONE && titleOf(x, window) == wanted) {
            std::printf("found\n");
            std::fflush(stdout);
            return 0;
        }
    }
    std::fprintf(stderr, "the display closed\n");
    return 1;
}
