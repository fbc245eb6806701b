#pragma once

#include <filesystem>
#include <string>

namespace paytrans::test_support {

// The bytes of a file; empty when it cannot be read.
std::string FileText(const std::filesystem::path& file);

// The bytes read from the descriptor `fd` until its end or a read error;
// a read that a signal interrupted is tried again.
std::string ReadAll(int fd);

// The bytes of caption.DBF and detail.DBF in `exchange`, for checks that a
// run changed nothing.
std::string ExchangeBytes(const std::filesystem::path& exchange);

}  // namespace paytrans::test_support
