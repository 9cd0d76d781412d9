#include "desktop_text_scale.h"

// GIO before any of Qt's headers, whose "signals" it uses as a name.
#include <gio/gio.h>

#include <QByteArrayList>

#include <algorithm>
#include <memory>

#include "compositor.h"

namespace quillmar {
namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "text-scaling-factor";
// The setting's own range.
constexpr double kLeast = 0.5, kMost = 3.0;

bool onGnome() {
  const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
  return std::any_of(desktops.begin(), desktops.end(), [](const QByteArray& d) { return d.compare("GNOME", Qt::CaseInsensitive) == 0; });
}

}  // namespace

double desktopTextScale() {
  if (!onWayland() || !onGnome()) return 1;
  // Without GNOME's schemas installed there is no such setting to read.
  GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
  if (schemas == nullptr) return 1;
  const std::unique_ptr<GSettingsSchema, decltype(&g_settings_schema_unref)> schema(
      g_settings_schema_source_lookup(schemas, kSchema, TRUE), &g_settings_schema_unref);
  if (schema == nullptr || !g_settings_schema_has_key(schema.get(), kKey)) return 1;
  const std::unique_ptr<GSettings, decltype(&g_object_unref)> settings(
      g_settings_new_full(schema.get(), nullptr, nullptr), &g_object_unref);
  return std::clamp(g_settings_get_double(settings.get(), kKey), kLeast, kMost);
}

}  // namespace quillmar
