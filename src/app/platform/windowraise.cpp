#include "app/platform/windowraise.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

// The X11 request needs libxcb and a Qt built for X11; elsewhere the raise
// is left to the user.
#if defined(TALLIMO_HAVE_XCB) && QT_CONFIG(xcb)
#define TALLIMO_RAISE_ON_X11 1
#include <xcb/xcb.h>
#endif

namespace tallimo {

#ifdef TALLIMO_RAISE_ON_X11
namespace {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The whole value of a window property (captions are short; a list of
// windows is read up to a generous length).
QByteArray Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                    xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, 16384), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// The managed top-level window with this caption, from the window manager's
// client list.
std::optional<xcb_window_t> FindWindow(xcb_connection_t* c, xcb_window_t root,
                                       const QString& caption) {
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const xcb_atom_t wmName = Atom(c, "_NET_WM_NAME");
    const QByteArray list = Property(c, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    const auto count = static_cast<size_t>(list.size()) / sizeof(xcb_window_t);
    for (size_t i = 0; i < count; ++i) {
        xcb_window_t window;
        std::memcpy(&window, list.constData() + i * sizeof window, sizeof window);
        QByteArray name = Property(c, window, wmName, utf8);
        if (name.isEmpty()) name = Property(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (QString::fromUtf8(name) == caption) return window;
    }
    return std::nullopt;
}

// The window manager's activation request: the standard client message to
// the root window, from an ordinary application.
void Activate(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;  // source: an application
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

}  // namespace
#endif

void RaiseWindowWhenShown(const QString& caption) {
#ifdef TALLIMO_RAISE_ON_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Polled on the event loop, so the window stays responsive meanwhile.
    auto* timer = new QTimer(qGuiApp);
    constexpr int kIntervalMs = 200, kTries = 50;
    timer->setInterval(kIntervalMs);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const std::optional<xcb_window_t> window = FindWindow(c, root, caption);
        if (window) Activate(c, root, *window);
        if (window || ++*tries >= kTries) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
#else
    Q_UNUSED(caption);
#endif
}

}  // namespace tallimo
