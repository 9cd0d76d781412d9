#include "startup_notification.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace quillmar {
namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr), &std::free);
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The value as the startup-notification protocol takes it: quoted, with
// backslashes before quotes and backslashes, where it has a space or either.
std::string quotedIfNeeded(const std::string& value) {
  if (value.find_first_of(" \"\\") == std::string::npos) return value;
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

void completeStartup(const QWidget& window, const std::string& id) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || id.empty()) return;
  xcb_connection_t* connection = x11->connection();
  const auto sender = static_cast<xcb_window_t>(window.winId());
  const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, sender), nullptr), &std::free);
  if (geometry == nullptr) return;
  // Sent to the root window in pieces of 20 bytes, the first of one type and
  // the rest of another, the message's final NUL included.
  const std::string message = "remove: ID=" + quotedIfNeeded(id);
  xcb_client_message_event_t piece{};
  piece.response_type = XCB_CLIENT_MESSAGE;
  piece.format = 8;
  piece.window = sender;
  piece.type = atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
  for (std::size_t at = 0; at <= message.size(); at += sizeof piece.data.data8) {
    std::memset(piece.data.data8, 0, sizeof piece.data.data8);
    message.copy(reinterpret_cast<char*>(piece.data.data8), sizeof piece.data.data8, at);
    xcb_send_event(connection, 0, geometry->root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&piece));
    piece.type = more;
  }
  xcb_flush(connection);
}

}  // namespace quillmar
