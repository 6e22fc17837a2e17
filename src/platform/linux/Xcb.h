#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace veltrane::platform::linux_backend::xcb {

// Qt's own X11 connection; null off X11 (offscreen, Wayland).
xcb_connection_t* connection();

// Replies are freed with free().
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> adopt(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

inline constexpr xcb_atom_t NoAtom = XCB_ATOM_NONE;

// The atom of a name (created when new); NoAtom on failure.
xcb_atom_t atom(xcb_connection_t* connection, std::string_view name);

xcb_window_t rootWindow(xcb_connection_t* connection);

} // namespace veltrane::platform::linux_backend::xcb
