/*
 * Keeps one window size in the user's QSettings, written and read back under the same key.
 */
#include "window/remembered_window_size.h"

#include <QSettings>

namespace paytrans {

namespace {

constexpr const char* kOrganisation = "paytrans";
constexpr const char* kApplication = "paytrans";
constexpr const char* kSizeKey = "window/size";

QSettings UserSettings() { return QSettings(QString::fromUtf8(kOrganisation), QString::fromUtf8(kApplication)); }

}  // namespace

std::optional<QSize> RememberedWindowSize() {
  const QSize size = UserSettings().value(QString::fromUtf8(kSizeKey)).toSize();
  // A missing value reads as the invalid QSize(-1, -1); 0 x 300 is valid but empty, so both tests
  // are needed.
  if (!size.isValid() || size.isEmpty()) return std::nullopt;
  return size;
}

void RememberWindowSize(const QSize& size) { UserSettings().setValue(QString::fromUtf8(kSizeKey), size); }

}  // namespace paytrans
