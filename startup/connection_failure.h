#pragma once

#include "base/message.h"
#include "firebird/fb_api.h"
#include "startup/settings.h"

namespace paytrans {

// The Failure the user is told of when the target database of `settings`
// cannot be opened: the program's own message, naming the settings file,
// the key to correct and what to do, followed by the engine's text for the
// administrator. Known: a database file missing or not readable, the same
// on a database server, a wrong password (named by where it came from: the
// settings file, ISC_PASSWORD or the prompt) and no password, a database held
// by another engine, no server at the address, a server that did not answer
// within the settings' timeout, a Windows path on Linux, a plain path
// without the embedded engine, the engine's lock folder out of reach. Any
// other failure is the engine's text alone. Its kind: kUnreachable when no
// server answered (a later start may succeed), kBusy for a database held by
// another engine, kSettings for what a person must correct, kOther else.
Failure ExplainedConnectionFailure(const Settings& settings, const DatabaseFailure& failure);

// What `user` is told when the engine cannot enter its lock folder
// `lockFolder` to open the database of `settings`: to join the engine's group
// firebird where the system has it (`groupExists`), else that the group comes
// with the server package, to install; or to name a database server instead.
Message LockFolderAdvice(const std::string& lockFolder, const Settings& settings, const std::string& user,
                         bool groupExists);

}  // namespace paytrans
