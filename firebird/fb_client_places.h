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
  std::string place;  // a candidate of FbClientCandidates
  Message reason;
};

// The message for a client found nowhere: what to install, and every place
// looked in with its reason, one to a line.
Message FbClientMissing(const std::vector<FbClientAttempt>& attempts);

}  // namespace paytrans
