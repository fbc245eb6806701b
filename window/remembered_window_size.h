#pragma once

#include <QSize>
#include <optional>

namespace paytrans {

// The size the user last gave the import window while it showed rejected
// documents, kept between starts in the user's settings of organisation and
// application "paytrans" (QSettings); nullopt before the first time.
std::optional<QSize> RememberedWindowSize();

// Keeps `size` for the next start.
void RememberWindowSize(const QSize& size);

}  // namespace paytrans
