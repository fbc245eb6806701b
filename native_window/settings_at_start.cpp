#include "native_window/settings_at_start.h"

#include <windows.h>
// The common controls' declarations need windows.h's first.
#include <commctrl.h>

#include <string>
#include <string_view>
#include <system_error>

#include "base/failure.h"
#include "native_window/error_box.h"
#include "native_window/settings_form.h"
#include "presentation/error_text.h"

namespace paytrans {

namespace {

// The environment without ISC_PASSWORD, so that the settings read are the
// file's own.
std::optional<std::string> EnvironmentWithoutPassword(const char* name) {
  if (std::string_view(name) == "ISC_PASSWORD") return std::nullopt;
  return ProcessEnvironment(name);
}

// What a settings window with nothing to start from shows: no database,
// rather than the old default's path.
Settings FirstSettings() {
  Settings settings;
  settings.server.clear();
  return settings;
}

bool Exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error) || error;
}

void UseCommonControls() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
}

}  // namespace

Settings NativeSettingsForStart(const std::optional<std::filesystem::path>& configFile) {
  const std::filesystem::path file = SettingsFilePath(configFile, ProcessEnvironment);
  if (Exists(file)) return LoadSettings(configFile);
  UseCommonControls();
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  const std::optional<Settings> saved = ShowSettingsForm(nullptr, FirstSettings(), false, error ? file : absolute);
  if (!saved) throw SettingsDeclined{};
  // Read back as every later start reads them.
  Settings settings = LoadSettings(configFile);
  if (!saved->password.empty()) settings.password = saved->password;
  return settings;
}

int EditNativeSettings(const std::optional<std::filesystem::path>& configFile) {
  UseCommonControls();
  Settings current = FirstSettings();
  bool stored = false;
  if (Exists(SettingsFilePath(configFile, ProcessEnvironment))) {
    try {
      current = LoadSettings(configFile, EnvironmentWithoutPassword);
      stored = true;
    } catch (const Failure& failure) {
      ShowErrorBox(nullptr, ErrorText(failure.Text().Localized()));
      return 1;
    }
  }
  std::error_code error;
  const std::filesystem::path own = OwnSettingsFilePath(configFile, ProcessEnvironment);
  const std::filesystem::path absolute = std::filesystem::absolute(own, error);
  return ShowSettingsForm(nullptr, current, stored, error ? own : absolute) ? 0 : 1;
}

}  // namespace paytrans
