/*
 * Compares the catalogue from RussianCatalogue() with the translation source at
 * PAYTRANS_RUSSIAN_TS, which a small text scanner reads into a map keyed by context and source
 * text. Next cuts out one tagged piece after another, Unescaped turns the pieces into plain text,
 * and the tests look each pair up with FindTranslation. Other tests compare placeholders, check
 * what an installed catalogue does to Message::Localized(), and tell Russian locale names from
 * others. The installed translation is shared state, so the test that sets it also takes it away.
 */
#include "translations/message_catalogue.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "base/message.h"
#include "platform/user_language.h"

namespace paytrans {
namespace {

// The %1 ... %9 of a text, sorted.
std::string Placeholders(std::string_view text) {
  std::string found;
  // Sorting lets a translation reorder its arguments: "%2 of %1" and "%1 of %2" both give "12".
  // Repeats stay, so "%1 %1" gives "11" and a lost repeat shows up.
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1))
    if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') found += text[at + 1];
  std::sort(found.begin(), found.end());
  return found;
}

std::string Unescaped(std::string text) {
  // &amp; has to come last. "&amp;lt;" then becomes "&lt;", as it should; with &amp; first it
  // would go on to become "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities)
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string_view(entity).size(), character);
  return text;
}

// The text between the first `open` at or after `from` and the following
// `close`; `from` moves past it. Empty, and `from` at the end, when there is
// none.
std::string Next(const std::string& text, std::size_t& from, const std::string& open, const std::string& close) {
  const std::size_t start = text.find(open, from);
  if (start == std::string::npos) {
    from = std::string::npos;
    return {};
  }
  const std::size_t end = text.find(close, start + open.size());
  // Without a closing tag `end` is npos, so the length below is huge and substr stops at the end
  // of the text: the rest is returned and the caller's loop ends.
  from = end == std::string::npos ? end : end + close.size();
  return text.substr(start + open.size(), end - start - open.size());
}

using Messages = std::map<std::tuple<std::string, std::string>, std::string>;

// The finished messages of the .ts: those with a plain <translation>.
Messages FinishedMessagesOfTs(const std::string& ts) {
  Messages messages;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::string context = Next(ts, at, "<context>", "</context>");
    std::size_t inContext = 0;
    const std::string name = Unescaped(Next(context, inContext, "<name>", "</name>"));
    while (inContext != std::string::npos) {
      const std::string message = Next(context, inContext, "<message>", "</message>");
      // A translation tag with attributes, such as type="unfinished", does not contain this exact
      // text and is passed over. So is the empty result after the last message, which also ends
      // the loop.
      if (message.find("<translation>") == std::string::npos) continue;
      std::size_t inMessage = 0;
      const std::string source = Unescaped(Next(message, inMessage, "<source>", "</source>"));
      messages[{name, source}] = Unescaped(Next(message, inMessage, "<translation>", "</translation>"));
    }
  }
  return messages;
}

TEST(MessageCatalogueTest, HoldsEveryFinishedMessageOfTheTranslationSource) {
  std::ifstream file(PAYTRANS_RUSSIAN_TS);
  if (!file) GTEST_SKIP() << PAYTRANS_RUSSIAN_TS << " cannot be read here";
  std::stringstream ts;
  ts << file.rdbuf();
  const Messages expected = FinishedMessagesOfTs(ts.str());
  // A scanner that found nothing would leave the loop below with nothing to compare.
  ASSERT_GT(expected.size(), 100u);
  EXPECT_EQ(RussianCatalogue().size(), expected.size());
  for (const auto& [key, translation] : expected) {
    const auto& [context, source] = key;
    const char* found = FindTranslation(RussianCatalogue(), context, source);
    // Has to stop the test on null, because the next line compares the characters behind the
    // pointer with a std::string.
    ASSERT_NE(found, nullptr) << context << ": " << source;
    EXPECT_EQ(found, translation) << context << ": " << source;
  }
}

TEST(MessageCatalogueTest, EveryTranslationKeepsItsPlaceholders) {
  ASSERT_FALSE(RussianCatalogue().empty());
  for (const CatalogueEntry& entry : RussianCatalogue())
    EXPECT_EQ(Placeholders(entry.translation), Placeholders(entry.source)) << entry.source;
}

TEST(MessageCatalogueTest, MessagesSpeakRussianFromTheCatalogue) {
  EXPECT_EQ(FindTranslation(RussianCatalogue(), "paytrans", "no such text"), nullptr);
  EXPECT_EQ(FindTranslation(RussianCatalogue(), "no such context", "Document"), nullptr);
  InstallRussianCatalogue();
  EXPECT_EQ(Message::Of("Document").Localized(), "Документ");
  EXPECT_EQ(Message::Of("%1 (parameter %2)", "x", 3).Localized(), "x (параметр 3)");
  EXPECT_EQ(Message::Of("no such text").Localized(), "no such text");
  // Later tests in the same process would otherwise still get Russian texts.
  InstallTranslation(nullptr);
  EXPECT_EQ(Message::Of("Document").Localized(), "Document");
}

TEST(UserLanguageTest, RussianLocaleNames) {
  // "rus" shows that starting with "ru" is not enough: the language must end there or be followed
  // by a separator such as '_' or '.'.
  const std::pair<const char*, bool> cases[] = {
      {"ru_RU.UTF-8", true}, {"ru", true},           {"ru_UA@euro", true}, {"ru.KOI8-R", true},
      {"rus", false},        {"en_US.UTF-8", false}, {"C", false},         {"", false},
  };
  for (const auto& [name, russian] : cases) EXPECT_EQ(IsRussianLocaleName(name), russian) << name;
}

}  // namespace
}  // namespace paytrans
