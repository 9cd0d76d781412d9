// A Wayland compositor that draws windows' title bars itself, as KWin does:
// it offers xdg-decoration and prefers its own side of it. It shows nothing;
// its one output is a window of whatever platform it runs on (offscreen).
// Usage: decorating_compositor SOCKET
#include <QGuiApplication>
#include <QWaylandCompositor>
#include <QWaylandOutput>
#include <QWaylandXdgDecorationManagerV1>
#include <QWaylandXdgShell>
#include <QWindow>

#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: decorating_compositor SOCKET\n";
    return 2;
  }
  QGuiApplication app(argc, argv);
  QWaylandCompositor compositor;
  compositor.setSocketName(argv[1]);
  QWaylandXdgShell shell(&compositor);
  QWaylandXdgDecorationManagerV1 decorations;
  decorations.setExtensionContainer(&compositor);
  decorations.setPreferredMode(QWaylandXdgToplevel::ServerSideDecoration);
  QWindow screen;
  screen.resize(800, 600);
  QWaylandOutput output(&compositor, &screen);
  compositor.create();
  decorations.initialize();
  return app.exec();
}
