#include "firebird/fb_client_loading.h"

#include <vector>

#include "base/failure.h"
#include "firebird/fb_client_places.h"
#include "platform/shared_library.h"
#include "platform/utf8_path.h"
#include "platform/windows/registry_text.h"

namespace paytrans {

constexpr const char* kNotThere = PAYTRANS_TEXT("not there");

namespace {

bool IsMissingFile(const std::string& place) {
  const std::filesystem::path path = PathFromUtf8(place);
  return path.is_absolute() && ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace

FbClientEntry LoadFbClient(const std::string& program_folder, const FbInstancesEntry& instances) {
  const std::optional<std::string> instance = RegistryText(instances.root, instances.key, "DefaultInstance");
  std::vector<FbClientAttempt> attempts;
  for (const std::string& place : FbClientCandidates(program_folder, instance)) {
    if (IsMissingFile(place)) {
      attempts.push_back({place, Message::Of(kNotThere)});
      continue;
    }
    std::string error;
    if (void* entry = LibrarySymbol(place, "fb_get_master_interface", error)) return {entry, place};
    attempts.push_back({place, Message(error)});
  }
  throw Failure(FbClientMissing(attempts));
}

}  // namespace paytrans
