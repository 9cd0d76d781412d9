// Prints each start-up notification message sent to the X display's root
// window, one a line, as a launcher reads them; first "listening" once it
// hears them.
// Usage: startup_listener   (on the display in DISPLAY)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr), &std::free);
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

int main() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    std::cerr << "startup_listener: cannot open the display\n";
    return 1;
  }
  const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_request_check(connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
  std::cout << "listening" << std::endl;
  // Each sender's message so far, told apart by the window it names.
  std::map<xcb_window_t, std::string> partial;
  while (const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_wait_for_event(connection), &std::free}) {
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) continue;
    const auto& piece = *reinterpret_cast<const xcb_client_message_event_t*>(event.get());
    if (piece.format != 8 || (piece.type != begin && piece.type != more)) continue;
    std::string& message = partial[piece.window];
    if (piece.type == begin) message.clear();
    const auto* bytes = reinterpret_cast<const char*>(piece.data.data8);
    const std::size_t length = strnlen(bytes, sizeof piece.data.data8);
    message.append(bytes, length);
    if (length < sizeof piece.data.data8) {
      std::cout << message << std::endl;
      partial.erase(piece.window);
    }
  }
  return 0;
}
