#include "window/translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "base/message.h"

namespace paytrans {

namespace {

// The translations built into the program, as Qt resources.
constexpr const char* kRussianTranslation = ":/i18n/paytrans_ru.qm";
// The context lupdate gives the templates marked with PAYTRANS_TEXT.
constexpr const char* kMessageContext = "paytrans";

// The one translator of the program; empty when the user's language is
// English, the templates' own.
QTranslator& UserTranslator() {
  static QTranslator translator;
  return translator;
}

std::string TranslateWithQt(const char* source) {
  return UserTranslator().translate(kMessageContext, source).toStdString();
}

}  // namespace

void InstallUserTranslation() {
  if (QLocale::system().language() != QLocale::Russian) return;
  if (!UserTranslator().load(QString::fromUtf8(kRussianTranslation))) return;
  InstallTranslation(&TranslateWithQt);
}

void UseUserLanguage(QCoreApplication& application) {
  if (!UserTranslator().isEmpty()) application.installTranslator(&UserTranslator());
}

}  // namespace paytrans
