#include "window/form_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <QtMath>

namespace paytrans {

namespace {

constexpr int kPointSize = 8;

// Debian's fonts-wine installs the file here; a font package may also place it
// under the usual font folder.
constexpr const char* kFontFiles[] = {
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
    "/usr/share/fonts/truetype/wine/ms_sans_serif.ttf",
    "/usr/share/fonts/wine/ms_sans_serif.ttf",
};

void LoadFontFileOnce() {
  static const bool loaded = [] {
    for (const char* file : kFontFiles) {
      if (QFile::exists(QString::fromUtf8(file)) && QFontDatabase::addApplicationFont(QString::fromUtf8(file)) >= 0)
        return true;
    }
    return false;
  }();
  (void)loaded;
}

}  // namespace

QFont FormFont(int logicalDpi) {
  LoadFontFileOnce();
  QFont font(QStringLiteral("MS Sans Serif"));
  // Windows rounds the height of a point-sized font to whole pixels; Qt would
  // keep 10.67 px at 96 dpi and the text would come out narrower.
  font.setPixelSize(qRound(kPointSize * logicalDpi / 72.0));
  return font;
}

}  // namespace paytrans
