#pragma once

#include <string>

namespace paytrans {

// A Windows date or time picture ("dd.MM.yyyy", "h:mm:ss tt") as the
// strftime pattern that writes the same ("%d.%m.%Y", "%I:%M:%S %p"). Text in
// single quotes stays as it is; pictures without a strftime equal (a
// one-letter day or month, a day name) take the nearest one that a reader
// of the same picture still understands ("d" as "%d", "ddd" as "%a").
std::string StrftimeFromWindowsPicture(const std::string& picture);

}  // namespace paytrans
