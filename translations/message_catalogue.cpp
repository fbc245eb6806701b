/*
 * Finds translations by binary search in a sorted table, and hands Message a plain function that
 * fixes the table and context.
 */
#include "translations/message_catalogue.h"

#include <algorithm>
#include <tuple>

#include "base/message.h"

namespace paytrans {

namespace {

// The context of the templates marked with PAYTRANS_TEXT.
constexpr std::string_view kMessageContext = "paytrans";

std::string FromRussianCatalogue(const char* source) {
  const char* translation = FindTranslation(RussianCatalogue(), kMessageContext, source);
  // A missing translation becomes an empty string, because std::string must not be built from
  // nullptr.
  return translation == nullptr ? std::string() : std::string(translation);
}

}  // namespace

const char* FindTranslation(std::span<const CatalogueEntry> catalogue, std::string_view context,
                            std::string_view source) {
  const auto key = std::make_tuple(context, source);
  // The views make the comparison go by bytes; bare char pointers would compare addresses.
  const auto entry = std::lower_bound(catalogue.begin(), catalogue.end(), key, [](const CatalogueEntry& e, auto k) {
    return std::make_tuple(std::string_view(e.context), std::string_view(e.source)) < k;
  });
  // lower_bound gives only the insertion point, so an absent key lands on a neighbour or the end.
  if (entry == catalogue.end() || entry->context != context || entry->source != source) return nullptr;
  return entry->translation;
}

void InstallRussianCatalogue() { InstallTranslation(&FromRussianCatalogue); }

}  // namespace paytrans
