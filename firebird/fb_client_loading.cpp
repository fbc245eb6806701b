/*
 * Looks for the Firebird client in each candidate place in turn and returns the entry point of the
 * first library that has it, with the place it came from. Places that fail are noted with the
 * reason, and the notes are used only when none works: they then become one Failure, together with
 * what the registry says.
 */
#include "firebird/fb_client_loading.h"

#include <vector>

#include "base/failure.h"
#include "firebird/fb_client_places.h"
#include "platform/windows/library_loading.h"
#include "platform/windows/registry_text.h"

namespace paytrans {

constexpr const char* kNotThere = PAYTRANS_TEXT("not there");
constexpr const char* kNotFound = PAYTRANS_TEXT("not found");
constexpr const char* kNotLoaded = PAYTRANS_TEXT("there, but Windows could not load it: %1");
constexpr const char* kNeedsMissing = PAYTRANS_TEXT("there, but a DLL it needs is missing: %1");
constexpr const char* kNotAClient = PAYTRANS_TEXT("there, but it is not the Firebird client (it has no %1)");
constexpr const char* kNoInstance = PAYTRANS_TEXT("no Firebird instance recorded");

namespace {

// Having this symbol is the test of a client; a library that loads without it is passed over.
constexpr const char* kEntryPoint = "fb_get_master_interface";

std::string RootName(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  return "HKEY";
}

}  // namespace

FbClientEntry LoadFbClient(const std::string& program_folder, const FbInstancesEntry& instances) {
  const std::optional<std::string> instance = RegistryText(instances.root, instances.key, "DefaultInstance");
  std::vector<FbClientAttempt> attempts;
  for (const std::string& place : FbClientCandidates(program_folder, instance)) {
    const LibraryLookup lookup = LookUpLibrarySymbol(place, kEntryPoint);
    if (lookup.address != nullptr) return {lookup.address, place};
    // A bare file name points to no folder, so "not there" would make no sense for it.
    const bool bare = place == kFbClientFile;
    // This must be tested first: Windows gives ERROR_MOD_NOT_FOUND both for a missing file and for
    // a missing DLL that the file needs, so further down the code can only mean the second.
    if (lookup.fileMissing)
      attempts.push_back({place, Message::Of(bare ? kNotFound : kNotThere)});
    else if (lookup.error == ERROR_SUCCESS)
      attempts.push_back({place, Message::Of(kNotAClient, kEntryPoint), true});
    else if (lookup.error == ERROR_MOD_NOT_FOUND)
      attempts.push_back({place, Message::Of(kNeedsMissing, LibraryLoadMessage(place, lookup.error)), true});
    else
      attempts.push_back({place, Message::Of(kNotLoaded, LibraryLoadMessage(place, lookup.error)), true});
  }
  // The registry entry looked at, after the program's folder.
  const std::string entry = RootName(instances.root) + "\\" + instances.key + " (DefaultInstance)";
  const FbClientAttempt recorded{entry, instance ? Message(*instance) : Message::Of(kNoInstance)};
  // With attempts A, B, C the list becomes A, registry entry, B, C; with one attempt or none the
  // entry comes first, which also keeps the position within the list.
  attempts.insert(attempts.begin() + (attempts.size() > 1 ? 1 : 0), recorded);
  throw Failure(FbClientMissing(attempts));
}

}  // namespace paytrans
