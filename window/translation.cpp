#include "window/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "base/message.h"

namespace paytrans {

namespace {

// The translations built into the program, as Qt resources.
constexpr const char* kRussianTranslation = ":/i18n/paytrans_ru.qm";
// Qt's own translations, named for their module.
constexpr const char* kQtTranslation = "qtbase";
// The context lupdate gives the templates marked with PAYTRANS_TEXT.
constexpr const char* kMessageContext = "paytrans";

// The one translator of the program; empty when the user's language is
// English, the templates' own.
QTranslator& UserTranslator() {
  static QTranslator translator;
  return translator;
}

// The translator of Qt's own texts; empty when the user's language is
// English or Qt's translations are not installed.
QTranslator& QtTranslator() {
  static QTranslator translator;
  return translator;
}

// Whether the program speaks Russian.
bool& SpeaksRussian() {
  static bool russian = false;
  return russian;
}

std::string TranslateWithQt(const char* source) {
  return UserTranslator().translate(kMessageContext, source).toStdString();
}

}  // namespace

void InstallUserTranslation() { InstallTranslationFor(QLocale::system().language()); }

void InstallTranslationFor(QLocale::Language language) {
  SpeaksRussian() = language == QLocale::Russian && UserTranslator().load(QString::fromUtf8(kRussianTranslation));
  InstallTranslation(SpeaksRussian() ? &TranslateWithQt : nullptr);
}

NumberConvention UserNumberConvention() { return SpeaksRussian() ? RussianNumbers() : EnglishNumbers(); }

void UseUserLanguage(QCoreApplication& application) {
  if (!SpeaksRussian()) return;
  application.installTranslator(&UserTranslator());
  if (QtTranslator().load(QLocale(QLocale::Russian), QString::fromUtf8(kQtTranslation), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    application.installTranslator(&QtTranslator());
}

}  // namespace paytrans
