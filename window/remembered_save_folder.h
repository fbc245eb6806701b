#pragma once

#include <QString>

namespace paytrans {

// The folder the user last saved rejected documents into, kept between
// starts beside RememberedWindowSize; empty before the first time.
QString RememberedSaveFolder();

// Keeps the folder of `file` for the next time.
void RememberSaveFolderOf(const QString& file);

}  // namespace paytrans
