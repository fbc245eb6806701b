/*
 * Carries out the two commands that create and drop the program's objects in the target database.
 * Both load the settings, connect, look up which objects are present, print what is about to
 * happen and flush it, and only then change the database, so the plan has been written out even if
 * the change fails. A Failure from any of these steps becomes a message on the error stream and
 * exit code 1; another kind of exception passes through to the caller.
 */
#include "app/database_commands.h"

#include "base/failure.h"
#include "startup/exchange_folder.h"
#include "startup/settings.h"
#include "target_database/program_objects.h"

namespace paytrans {

namespace {

constexpr const char* kWillPrepare = PAYTRANS_TEXT("paytrans prepares the database %1:");
constexpr const char* kPrepared = PAYTRANS_TEXT("The database %1 is prepared for paytrans (identity %2).");
constexpr const char* kAlreadyPrepared =
    PAYTRANS_TEXT("The database %1 is already prepared for paytrans (identity %2); nothing to create.");
constexpr const char* kWillRemove =
    PAYTRANS_TEXT("paytrans removes from the database %1, with the record of its imports:");
constexpr const char* kDropTable = PAYTRANS_TEXT("drop table %1");
constexpr const char* kRemoved = PAYTRANS_TEXT("The objects of paytrans are removed from the database %1.");
constexpr const char* kNothingToRemove = PAYTRANS_TEXT("The database %1 holds no objects of paytrans.");

}  // namespace

int PrepareDatabaseCommand(const std::optional<std::filesystem::path>& configFile, std::ostream& out,
                           std::ostream& err) {
  try {
    const Settings settings = LoadSettings(configFile);
    const auto target = ConnectTarget(settings);
    const ProgramObjectsFound found = FindProgramObjects(*target);
    // A grantee in the settings keeps even a prepared database from stopping here, because the
    // grant still has to be carried out.
    if (found.Prepared() && settings.grantee.empty()) {
      out << Message::Of(kAlreadyPrepared, target->Database(), found.instance).Localized() << "\n";
      return 0;
    }
    out << Message::Of(kWillPrepare, target->Database()).Localized() << "\n";
    for (const std::string& line : PreparationPlan(found, settings.grantee)) out << "  " << line << "\n";
    out << std::flush;
    PrepareProgramObjects(*target, found, settings.grantee);
    // Looked up again because a database prepared just now had no complete set of objects at the
    // first lookup, so the identity to print comes from the second. The first result still tells
    // the state before the change and chooses the wording.
    const ProgramObjectsFound now = FindProgramObjects(*target);
    out << Message::Of(found.Prepared() ? kAlreadyPrepared : kPrepared, target->Database(), now.instance).Localized()
        << "\n";
    return 0;
  } catch (const Failure& failure) {
    err << "paytrans: " << failure.Text().Localized() << "\n";
    return 1;
  }
}

int RemoveFromDatabaseCommand(const std::optional<std::filesystem::path>& configFile, std::ostream& out,
                              std::ostream& err) {
  try {
    const Settings settings = LoadSettings(configFile);
    const auto target = ConnectTarget(settings);
    const ProgramObjectsFound found = FindProgramObjects(*target);
    if (found.present.empty()) {
      out << Message::Of(kNothingToRemove, target->Database()).Localized() << "\n";
      return 0;
    }
    out << Message::Of(kWillRemove, target->Database()).Localized() << "\n";
    // Walks the objects found from last to first, so the list printed is the reverse of their
    // order in `present`.
    for (auto object = found.present.rbegin(); object != found.present.rend(); ++object)
      out << "  " << Message::Of(kDropTable, (*object)->name).Localized() << "\n";
    out << std::flush;
    RemoveProgramObjects(*target);
    out << Message::Of(kRemoved, target->Database()).Localized() << "\n";
    return 0;
  } catch (const Failure& failure) {
    err << "paytrans: " << failure.Text().Localized() << "\n";
    return 1;
  }
}

}  // namespace paytrans
