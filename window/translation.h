#pragma once

#include <QLocale>

#include "presentation/number_convention.h"

class QCoreApplication;

namespace paytrans {

// Puts the program's own messages into the user's language: Russian when the
// system locale (LC_ALL, LC_MESSAGES, LANG) is Russian, English otherwise.
// Installs the translation that Message::Localized uses; call once at start.
// The texts of the exchange files and of the status label are never
// translated.
void InstallUserTranslation();

// Puts the program's own messages into `language`: Russian for Russian,
// English, the templates' own language, for any other.
// InstallUserTranslation does it for the system locale's language.
void InstallTranslationFor(QLocale::Language language);

// How the user's amounts and dates are written: RussianNumbers while the
// program speaks Russian (InstallUserTranslation), EnglishNumbers otherwise,
// so that numbers and their titles are of one locale.
NumberConvention UserNumberConvention();

// Gives the window's tr() texts the same language, and with the Russian
// translation Qt's own texts too (the buttons and titles of its dialogs) when
// Qt's translations are installed (Debian package qt6-translations-l10n);
// without them Qt's texts stay English. Call once the application object
// exists.
void UseUserLanguage(QCoreApplication& application);

}  // namespace paytrans
