/*
 * Asks through a modal Qt dialog that blocks the caller until it closes, so a QApplication must
 * already exist.
 */
#include "window/password_prompt.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace paytrans {

std::optional<std::string> AskPassword(const Settings& settings) {
  bool entered = false;
  const QString password = QInputDialog::getText(
      nullptr, QStringLiteral("paytrans"),
      QCoreApplication::translate("paytrans::PasswordPrompt", "The password of the user %1 for the database %2:")
          .arg(QString::fromStdString(settings.user), QString::fromStdString(settings.server)),
      QLineEdit::Password, QString(), &entered);
  // Cancel also yields an empty string; only the flag tells it from an empty password.
  if (!entered) return std::nullopt;
  return password.toStdString();
}

}  // namespace paytrans
