#pragma once

#include <string>

namespace paytrans {

// The folder that holds the running program's executable, UTF-8, without a
// trailing separator; empty when Windows does not say.
std::string ProgramFolder();

}  // namespace paytrans
