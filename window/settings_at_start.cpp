#include "window/settings_at_start.h"

#include <QMessageBox>
#include <string>
#include <string_view>
#include <system_error>

#include "base/failure.h"
#include "presentation/error_text.h"
#include "window/password_prompt.h"
#include "window/settings_dialog.h"

namespace paytrans {

namespace {

// The environment without ISC_PASSWORD, so that the settings read are the
// file's own.
std::optional<std::string> EnvironmentWithoutPassword(const char* name) {
  if (std::string_view(name) == "ISC_PASSWORD") return std::nullopt;
  return ProcessEnvironment(name);
}

// What a settings window with nothing to start from shows: no database,
// rather than the old default's Windows path.
Settings FirstSettings() {
  Settings settings;
  settings.server.clear();
  return settings;
}

bool Exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error) || error;
}

// `settings` with the password the user gives, when they name a database
// server and hold none; the embedded engine asks for no password.
Settings WithPassword(Settings settings) {
  if (!settings.password.empty() || !NamesDatabaseServer(settings.server)) return settings;
  const std::optional<std::string> password = AskPassword(settings);
  if (!password) throw StartDeclined{};
  settings.password = *password;
  settings.passwordFrom = PasswordSource::kTyped;
  return settings;
}

}  // namespace

Settings SettingsForWindowStart(const std::optional<std::filesystem::path>& configFile) {
  const std::filesystem::path file = SettingsFilePath(configFile, ProcessEnvironment);
  if (Exists(file)) return WithPassword(LoadSettings(configFile));
  SettingsDialog dialog(FirstSettings(), false, file);
  if (dialog.exec() != QDialog::Accepted) throw StartDeclined{};
  // Read back as every later start reads them; the password just entered
  // serves this start even when the file does not keep it.
  Settings settings = LoadSettings(configFile);
  if (!dialog.Saved().password.empty() && settings.password != dialog.Saved().password) {
    settings.password = dialog.Saved().password;
    settings.passwordFrom = PasswordSource::kTyped;
  }
  return WithPassword(std::move(settings));
}

int EditSettings(const std::optional<std::filesystem::path>& configFile) {
  Settings current = FirstSettings();
  bool stored = false;
  if (Exists(SettingsFilePath(configFile, ProcessEnvironment))) {
    try {
      current = LoadSettings(configFile, EnvironmentWithoutPassword);
      stored = true;
    } catch (const Failure& failure) {
      QMessageBox::critical(nullptr, QStringLiteral("paytrans"),
                            QString::fromStdString(ErrorText(failure.Text().Localized())));
      return 1;
    }
  }
  SettingsDialog dialog(current, stored, OwnSettingsFilePath(configFile, ProcessEnvironment));
  return dialog.exec() == QDialog::Accepted ? 0 : 1;
}

}  // namespace paytrans
