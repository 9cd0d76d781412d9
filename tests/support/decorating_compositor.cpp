// A Wayland compositor that draws windows' title bars itself, as KWin does:
// it offers xdg-decoration and prefers its own side of it. It shows nothing;
// its one output is a window of whatever platform it runs on (offscreen).
// Usage: decorating_compositor SOCKET
#include <QGuiApplication>
#include <QWaylandXdgDecorationManagerV1>

#include "test_compositor.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const auto compositor = TestCompositor::fromArguments(argc, argv);
  if (compositor == nullptr) return 2;
  QWaylandXdgDecorationManagerV1 decorations;
  decorations.setExtensionContainer(&compositor->compositor());
  decorations.setPreferredMode(QWaylandXdgToplevel::ServerSideDecoration);
  compositor->create();
  decorations.initialize();
  return app.exec();
}
