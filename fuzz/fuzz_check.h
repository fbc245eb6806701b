#pragma once

#include <string>

namespace paytrans::fuzz {

// Ends the process with `what` on standard error when `holds` is false: a
// rule the code under test broke. libFuzzer keeps the input that did it.
void Check(bool holds, const std::string& what);

// A folder of the process's own under /dev/shm when there is one (files
// written there cost no disk flush), else under the system's temporary
// folder; removed when the process ends normally.
const std::string& ScratchFolder();

}  // namespace paytrans::fuzz
