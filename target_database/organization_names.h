#pragma once

// The names of the organizations that a run's documents name by INN, for
// the accountant who reads which documents were rejected.

#include <map>
#include <string>
#include <vector>

#include "target_database/target_reader.h"

namespace paytrans {

// For each of `inns` that an organization of the target has: the NAME of
// the first such organization in ID order, trailing blanks dropped. INNs
// are compared as the reference checks compare them: cut to their first 20
// characters, trailing blanks ignored; the map's keys are the INNs as given.
// Nothing when ORGANIZATION has no NAME column. An INN that Windows-1251
// cannot represent has no name. Reads in the reader's snapshot: up to 256
// INNs, where ORGANIZATION.INN is a text, only their rows; else the whole
// table, once.
std::map<std::string, std::string> OrganizationNames(TargetReader& target, const std::vector<std::string>& inns);

}  // namespace paytrans
