#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/message.h"

namespace paytrans {

// The file name of the Firebird client library on Windows.
inline constexpr const char* kFbClientFile = "fbclient.dll";

// Where the Windows program looks for the Firebird client, best first: the
// program's own folder, then the folder of the default Firebird instance as
// its installer records it (`default_instance`, none when there is no such
// entry) and that folder's bin\ (where clients before Firebird 3 lie), then
// the system's search path, given as the bare file name. Folders are UTF-8
// and may end in a separator; a folder named twice (letters compared without
// case, as Windows does) is looked in once.
std::vector<std::string> FbClientCandidates(const std::string& program_folder,
                                            const std::optional<std::string>& default_instance);

// One place the client was looked for, and why it was not taken there.
struct FbClientAttempt {
  std::string place;  // a candidate of FbClientCandidates, or the registry entry looked at
  Message reason;
  bool present = false;  // a file was there that Windows would not load as the client
};

// The message for a client had from nowhere: what to install, and every place
// looked in with its reason, one to a line. When a file was there but did not
// load, it says so rather than that the client was not found.
Message FbClientMissing(const std::vector<FbClientAttempt>& attempts);

}  // namespace paytrans
