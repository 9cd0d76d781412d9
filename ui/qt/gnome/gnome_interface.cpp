// GIO as it is, with Qt's keywords off: it uses "signals" as a name.
#include <gio/gio.h>

#include "gnome_interface.h"

#include <QByteArrayList>

#include <algorithm>
#include <memory>

namespace quillmar {
namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kTextScalingFactor = "text-scaling-factor";
constexpr const char* kCursorBlink = "cursor-blink";
constexpr const char* kCursorBlinkTimeout = "cursor-blink-timeout";
// The setting's own range.
constexpr double kLeastFactor = 0.5, kMostFactor = 3.0;

bool onGnome() {
  const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
  return std::any_of(desktops.begin(), desktops.end(), [](const QByteArray& d) { return d.compare("GNOME", Qt::CaseInsensitive) == 0; });
}

}  // namespace

GnomeInterface& GnomeInterface::settings() {
  static GnomeInterface interface;
  return interface;
}

GnomeInterface::GnomeInterface() {
  if (!onGnome()) return;
  // Without GNOME's schemas installed there are no such settings to read.
  GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
  if (schemas == nullptr) return;
  const std::unique_ptr<GSettingsSchema, decltype(&g_settings_schema_unref)> schema(
      g_settings_schema_source_lookup(schemas, kSchema, TRUE), &g_settings_schema_unref);
  if (schema == nullptr) return;
  for (const char* key : {kTextScalingFactor, kCursorBlink, kCursorBlinkTimeout}) {
    if (!g_settings_schema_has_key(schema.get(), key)) return;
  }
  settings_ = g_settings_new_full(schema.get(), nullptr, nullptr);
  // Told through GLib's main loop, which Qt's event loop runs.
  const auto changed = +[](GSettings*, const gchar*, gpointer self) {
    Q_EMIT static_cast<GnomeInterface*>(self)->textScalingFactorChanged();
  };
  g_signal_connect(settings_, "changed::text-scaling-factor", G_CALLBACK(changed), this);
}

GnomeInterface::~GnomeInterface() {
  if (settings_ != nullptr) g_object_unref(settings_);
}

std::optional<double> GnomeInterface::textScalingFactor() const {
  if (settings_ == nullptr) return std::nullopt;
  return std::clamp(g_settings_get_double(settings_, kTextScalingFactor), kLeastFactor, kMostFactor);
}

std::optional<bool> GnomeInterface::cursorBlink() const {
  if (settings_ == nullptr) return std::nullopt;
  return g_settings_get_boolean(settings_, kCursorBlink) != FALSE;
}

std::optional<int> GnomeInterface::cursorBlinkTimeout() const {
  if (settings_ == nullptr) return std::nullopt;
  return g_settings_get_int(settings_, kCursorBlinkTimeout);
}

}  // namespace quillmar
