#include "ui/window_decorations.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// The property as Motif window managers read it: five 32-bit values, of which flags says which
// of the next two are given.
struct motif_hints {
    std::uint32_t flags, functions, decorations;
    std::int32_t input_mode;
    std::uint32_t status;
};
constexpr std::uint32_t gives_functions = 1U << 0, gives_decorations = 1U << 1;
constexpr std::uint32_t function_move = 1U << 2;
constexpr std::uint32_t decoration_border = 1U << 1, decoration_title = 1U << 3;

}  // namespace

void ask_for_title_and_border(QWidget* window) {
    // Other platforms may answer for X too (offscreen does) without a connection of their own.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return;
    constexpr char name[] = "_MOTIF_WM_HINTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr), &std::free);
    if (!atom) return;
    const motif_hints hints{gives_functions | gives_decorations, function_move, decoration_border | decoration_title, 0,
                            0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                        atom->atom, 32, sizeof hints / sizeof(std::uint32_t), &hints);
    xcb_flush(connection);
}
