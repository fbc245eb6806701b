#pragma once

// The program's own objects in the target database, all named PAYTRANS_*:
// the one row of the database's instance identity and the objects' version,
// and the table of runs, each row written in the same transaction as the
// rows its run appends. They are the program's record of what it imported
// into that database. No trigger, no foreign key into the customer's
// tables; nothing of the customer's schema is touched.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firebird/fb_connection.h"

namespace paytrans {

// The version of the objects this paytrans makes and uses. A version adds
// objects at the end of ProgramObjects() and never changes an earlier one;
// a database of an earlier version is brought up to this one by preparing
// it again, and one of a later version is left alone (a newer paytrans made
// it).
inline constexpr std::int32_t kProgramObjectsVersion = 2;

// The table of the instance identity and the objects' version (one row).
inline constexpr const char* kInstanceTable = "PAYTRANS_INSTANCE";
// The table of runs.
inline constexpr const char* kRunTable = "PAYTRANS_RUN";

// One object the program owns: its name, a line that says what it is for
// the administrator, and the DDL that creates it.
struct ProgramObject {
  const char* name;
  const char* purpose;
  const char* createSql;
};

// Every object the program owns in a target, in the order they are made.
// New tables (the history of digests, say) go at the end.
const std::vector<ProgramObject>& ProgramObjects();

// What the target holds of the program's objects.
struct ProgramObjectsFound {
  std::vector<const ProgramObject*> missing;  // in ProgramObjects() order
  std::vector<const ProgramObject*> present;
  std::optional<std::int32_t> version;  // the instance row's, when there is one
  std::string instance;                 // the instance identity, when there is one

  // Every object there, with the instance row of this version.
  bool Prepared() const { return missing.empty() && version == kProgramObjectsVersion; }
};

// Looks the program's objects up. Throws Failure with the engine's message.
ProgramObjectsFound FindProgramObjects(FbConnection& target);

// The lines that --prepare-database prints before it changes anything: what
// it creates, and to whom it grants, in the user's language. Empty when
// there is nothing to create and no grantee.
std::vector<std::string> PreparationPlan(const ProgramObjectsFound& found, const std::string& grantee);

// Creates the objects `found` lacks, the instance row with a new identity
// when there is none (the version raised to kProgramObjectsVersion when it is
// lower), and grants SELECT, INSERT, UPDATE and DELETE on every object to
// `grantee` (a role when the database has a role of that name, else a user;
// nothing when empty). Each DDL statement commits as it runs. Throws Failure
// "... was prepared by a newer paytrans ..." for a later version, with the
// engine's message otherwise.
void PrepareProgramObjects(FbConnection& target, const ProgramObjectsFound& found, const std::string& grantee);

// Drops every object of the program that the target holds, the last made
// first. Throws Failure with the engine's message (a run still using them,
// say).
void RemoveProgramObjects(FbConnection& target);

// Throws Failure "The database <db> is not prepared for paytrans ... paytrans
// --prepare-database ..." when the target lacks an object or the instance
// row, or has them of another version; returns the instance identity.
std::string CheckProgramObjects(FbConnection& target);

// A new random identity, as text: 36 characters, the form of a UUID
// (version 4).
std::string NewIdentity();

}  // namespace paytrans
