/*
 * Checks the advice a user reads when the database cannot be opened, for a refused login and for a
 * lock folder the user may not enter. Each test fills in settings, asks for the explanation and
 * compares the whole message in English and in Russian, so a change of wording in either language
 * has to be made here as well. The Russian texts come from a catalogue installed for the whole
 * process, which the helper puts in place for one message and takes out again.
 */
#include "startup/connection_failure.h"

#include <string>

#include <gtest/gtest.h>

#include "translations/message_catalogue.h"

namespace paytrans {
namespace {

constexpr std::intptr_t kLogin = 335544472;  // isc_login
// The engine's own words are expected at the end of the message untranslated, in the Russian text
// too.
constexpr const char* kEngineText = "Your user name and password are not defined.";

// The settings shared by the tests, with a server in the form host:path. Password, its source and
// the user's own file are left at their defaults, so a test that depends on them has to set them.
Settings ServerSettings() {
  Settings settings;
  settings.server = "db.example:/data/tolm.fdb";
  settings.user = "buh";
  settings.file = "/home/buh/.config/paytrans/paytrans.ini";
  return settings;
}

// English, then Russian.
std::pair<std::string, std::string> BothLanguages(const Message& message) {
  // The message is put into words when Localized is called, so the catalogue must be installed
  // before it and removed only afterwards. Passing null brings English back; without that, Russian
  // would stay on for whatever runs next in the process.
  InstallRussianCatalogue();
  std::string russian = message.Localized();
  InstallTranslation(nullptr);
  return {message.English(), std::move(russian)};
}

// A refused login blames the password where it came from.
TEST(ConnectionFailureTest, ARefusedLoginNamesWhereThePasswordCameFrom) {
  // Taken from the same settings the messages are built from, so the expected path is spelled as
  // the platform spells it.
  const std::string file = ServerSettings().file.string();
  // The source of the password decides which remedy is named: the settings file, ISC_PASSWORD or
  // typing it again. The last case has the same source as the first, but its password is empty and
  // a file of the user's own is given. Its message therefore speaks of a missing password, not a
  // wrong one, and points to that file instead of the shared one.
  const struct {
    PasswordSource from;
    std::string password;
    std::filesystem::path ownFile;
    std::string english;
    std::string russian;
  } cases[] = {
      {PasswordSource::kSettingsFile,
       "x",
       {},
       "The database db.example:/data/tolm.fdb does not accept the user buh with the password that the settings file " +
           file + " gives under [tolm]. Correct \"user\" or \"password\" there.",
       "База данных db.example:/data/tolm.fdb не принимает пользователя buh с паролем из раздела [tolm] файла "
       "настроек " +
           file + ". Исправьте там «user» или «password»."},
      {PasswordSource::kEnvironment,
       "x",
       {},
       "The database db.example:/data/tolm.fdb does not accept the user buh with the password that ISC_PASSWORD "
       "gives (it wins over the settings file's). Correct ISC_PASSWORD, or unset it, or correct \"user\" under "
       "[tolm] in the settings file " +
           file + ".",
       "База данных db.example:/data/tolm.fdb не принимает пользователя buh с паролем из ISC_PASSWORD (он главнее "
       "пароля из файла настроек). Исправьте ISC_PASSWORD или уберите её, или исправьте «user» в разделе [tolm] "
       "файла настроек " +
           file + "."},
      {PasswordSource::kTyped,
       "x",
       {},
       "The database db.example:/data/tolm.fdb does not accept the user buh with the password typed in. Start "
       "paytrans again and type the password of buh, or correct \"user\" under [tolm] in the settings file " +
           file + ".",
       "База данных db.example:/data/tolm.fdb не принимает пользователя buh с введённым паролем. Запустите paytrans "
       "снова и введите пароль пользователя buh или исправьте «user» в разделе [tolm] файла настроек " +
           file + "."},
      {PasswordSource::kSettingsFile, "", "/home/buh/own.ini",
       "The settings file " + file +
           ", the settings of every user of this machine, gives no password under [tolm] for the user buh, and the "
           "database db.example:/data/tolm.fdb asks for one. Give it in a settings file of your own, "
           "/home/buh/own.ini (paytrans --settings writes one that only you can read), or in ISC_PASSWORD.",
       "В файле настроек " + file +
           ", общем для всех пользователей этого компьютера, в разделе [tolm] нет пароля пользователя buh, а база "
           "данных db.example:/data/tolm.fdb его требует. Укажите пароль в своём файле настроек /home/buh/own.ini "
           "(paytrans --settings создаст такой, доступный только вам) или в ISC_PASSWORD."},
  };
  for (const auto& c : cases) {
    // Fresh settings for each case, so that no password or own file is carried over from the case
    // before.
    Settings settings = ServerSettings();
    settings.password = c.password;
    settings.passwordFrom = c.from;
    settings.ownFile = c.ownFile;
    // The failure carries the engine's text together with its error code for a refused login. The
    // settings supply the rest of the message: server, user and files.
    const auto [english, russian] =
        BothLanguages(ExplainedConnectionFailure(settings, DatabaseFailure(kEngineText, {kLogin})).Text());
    // The explanation comes first and the engine's text last. Only the words that introduce it are
    // translated.
    EXPECT_EQ(english, c.english + " The database engine says: " + kEngineText);
    EXPECT_EQ(russian, c.russian + " Сообщение сервера баз данных: " + kEngineText);
  }
}

// The user's own name goes into the command; the group only where the
// system has it, else the package that brings it.
TEST(ConnectionFailureTest, TheLockFolderAdviceNamesTheUserAndAGroupThatExists) {
  Settings settings = ServerSettings();
  // A path without a host means the file is opened on this machine, the case in which the lock
  // folder matters. The advice then calls it a database file and offers a server in the form
  // host:path as the other way out.
  settings.server = "/data/tolm.fdb";
  // The opening is the same whether or not the group exists; the two cases below differ in the
  // remedy that follows.
  const std::string start =
      "This user cannot enter the database engine's lock folder /tmp/firebird, which the engine needs to open the "
      "database file /data/tolm.fdb. ";
  const std::string russianStart =
      "У этого пользователя нет доступа к папке блокировок сервера баз данных /tmp/firebird, без которой нельзя "
      "открыть файл базы данных /data/tolm.fdb. ";
  const std::string file = settings.file.string();
  // The last argument says that the group exists, so adding the user is enough. The name Иван
  // shows that letters outside ASCII reach the command unchanged, and the advice to log in again
  // is there because a new group membership takes effect at the next login.
  EXPECT_EQ(
      BothLanguages(LockFolderAdvice("/tmp/firebird", settings, "Иван", true)),
      std::pair(start +
                    "Add the user to the group firebird (sudo adduser Иван firebird, then log in again), or "
                    "name a database server (host:path) as \"server\" under [tolm] in the settings file " +
                    file + ".",
                russianStart +
                    "Добавьте пользователя в группу firebird (sudo adduser Иван firebird, затем войдите в "
                    "систему заново) или укажите сервер баз данных (хост:путь) в \"server\" в разделе [tolm] файла "
                    "настроек " +
                    file + "."));
  // Without the group, adduser would have nothing to add the user to, so installing the package
  // that brings it comes first and the same adduser command second. Naming a server remains the
  // last choice, as it needs neither step.
  EXPECT_EQ(BothLanguages(LockFolderAdvice("/tmp/firebird", settings, "Иван", false)),
            std::pair(start +
                          "The group firebird that may enter it comes with the package firebird3.0-server, which is "
                          "not installed: install it (sudo apt install firebird3.0-server), add the user to the group "
                          "(sudo adduser Иван firebird, then log in again), or name a database server (host:path) as "
                          "\"server\" under [tolm] in the settings file " +
                          file + ".",
                      russianStart +
                          "Группа firebird, которой доступна эта папка, появляется с пакетом firebird3.0-server, а он "
                          "не установлен: установите его (sudo apt install firebird3.0-server), добавьте "
                          "пользователя в группу (sudo adduser Иван firebird, затем войдите в систему заново) или "
                          "укажите сервер баз данных (хост:путь) в \"server\" в разделе [tolm] файла настроек " +
                          file + "."));
}

}  // namespace
}  // namespace paytrans
