/*
 * Keeps one folder path in the user's QSettings; reader and writer build the same store and key,
 * so a saved folder is found again.
 */
#include "window/remembered_save_folder.h"

#include <QFileInfo>
#include <QSettings>

namespace paytrans {

namespace {

constexpr const char* kOrganisation = "paytrans";
constexpr const char* kApplication = "paytrans";
constexpr const char* kFolderKey = "window/saveFolder";

QSettings UserSettings() { return QSettings(QString::fromUtf8(kOrganisation), QString::fromUtf8(kApplication)); }

}  // namespace

QString RememberedSaveFolder() { return UserSettings().value(QString::fromUtf8(kFolderKey)).toString(); }

void RememberSaveFolderOf(const QString& file) {
  // Drops the file name: /data/out/a.csv is kept as /data/out.
  UserSettings().setValue(QString::fromUtf8(kFolderKey), QFileInfo(file).absolutePath());
}

}  // namespace paytrans
