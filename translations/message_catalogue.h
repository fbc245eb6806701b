#pragma once

// The program's translations as it carries them without Qt: a catalogue a
// language, generated at build time from translations/paytrans_<language>.ts,
// the one source of the translations of both builds.

#include <span>
#include <string_view>

namespace paytrans {

// One finished message of the .ts: its context (the messages of the
// program's own layers are in "paytrans", the window's in its class's
// name), its English source and its translation, all UTF-8.
struct CatalogueEntry {
  const char* context;
  const char* source;
  const char* translation;
};

// The Russian catalogue, sorted by context, then source (bytewise).
std::span<const CatalogueEntry> RussianCatalogue();

// The translation of `source` in `context`; nullptr when the catalogue has
// none.
const char* FindTranslation(std::span<const CatalogueEntry> catalogue, std::string_view context,
                            std::string_view source);

// Makes Message::Localized speak Russian from the Russian catalogue (see
// InstallTranslation in base/message.h).
void InstallRussianCatalogue();

}  // namespace paytrans
