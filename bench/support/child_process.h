#pragma once

#include <functional>
#include <string>

namespace paytrans::bench {

// Runs `work` in a forked child process and returns the text it returned, so
// that each measurement has its own peak memory and its own engine instance.
// The child leaves with _exit: none of the parent's objects is destroyed
// twice. An exception in the child, or a child that dies, becomes a
// std::runtime_error here carrying its message. The caller must not have used
// the Firebird client yet: an embedded engine does not survive a fork.
std::string RunInChild(const std::function<std::string()>& work);

// The largest resident set this process has had so far, in MiB
// (getrusage ru_maxrss).
double PeakMemoryMb();

}  // namespace paytrans::bench
