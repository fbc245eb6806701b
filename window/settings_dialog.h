#pragma once

#include <QDialog>
#include <filesystem>

#include "startup/settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace paytrans {

// The settings window (object name "SettingsDialog"), for a first start
// without a settings file and for paytrans --settings: the exchange folder
// ("ExchangeFolder", chosen with "ChooseFolder") with a line beside it that
// says whether caption.DBF and detail.DBF are there ("ExchangeFiles"); the
// database ("Database": a file, chosen with "ChooseDatabase", or host:path or
// host/port:path of a database server); the user ("User"), the password
// ("Password", never shown) and whether the settings file keeps it
// ("KeepPassword"; when it does not, it is asked for at each start).
// "CheckConnection" attaches to the database with the values entered and
// says in "ConnectionResult", in plain words, what is wrong or that the
// connection works. "Save" writes the settings file (SaveSettings: mode 600,
// in one step) and accepts the window; a value the file cannot keep, or a
// file that cannot be written, is said in "Problem" and the window stays.
// "Cancel" writes nothing. Blanks around the folder, the database and the
// user are dropped, as the settings file would drop them.
class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts from `current` (the defaults on a first start) and saves into
  // `file`. With `passwordStored`, `current.password` is the one stored in
  // the file: the password field starts empty and, left empty, keeps it.
  SettingsDialog(const Settings& current, bool passwordStored, std::filesystem::path file, QWidget* parent = nullptr);

  // The settings as saved, once Save has written them: with the password
  // entered or kept, whether or not the file keeps it.
  const Settings& Saved() const { return saved_; }

 private:
  void ChooseFolder();
  void ChooseDatabase();
  void ShowExchangeFiles();
  void CheckConnection();
  void Save();
  // The settings the fields hold now.
  Settings Entered() const;

  Settings current_;
  bool passwordStored_;
  std::filesystem::path file_;
  Settings saved_;
  QLineEdit* folder_;
  QLabel* exchangeFiles_;
  QLineEdit* database_;
  QLineEdit* user_;
  QLineEdit* password_;
  QCheckBox* keepPassword_;
  QLabel* connectionResult_;
  QLabel* problem_;
};

}  // namespace paytrans
