/*
 * Two steps of putting an error into words are checked: ErrorText ending a message with a full
 * stop, and MessageOf and LocalizedMessage turning an exception into text. The Russian text
 * depends on a catalogue installed beforehand, which outlives the call that uses it.
 */
#include "presentation/error_text.h"

#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "translations/message_catalogue.h"

namespace paytrans {
namespace {

// The full stop is added exactly when the last code point is above '.'.
TEST(ErrorTextTest, AddsFullStopAboveDot) {
  // '.' is 46: a blank (32), '!' (33), ',' (44) and '-' (45) stay as they are, while '/' (47) gets
  // a stop. The emoji and the Cyrillic letters end in bytes that are negative as signed char, so
  // comparing those would miss them.
  struct Case {
    const char* message;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"Нет связи с базой", "Нет связи с базой."},
      {"Файл не найден.", "Файл не найден."},
      {"Стоп!", "Стоп!"},
      {"blank at the end ", "blank at the end "},
      {"dash-", "dash-"},
      {"comma,", "comma,"},
      {"slash/", "slash/."},
      {"code 42", "code 42."},
      {"Ошибка: ё", "Ошибка: ё."},
      {"сумма 5 €", "сумма 5 €."},
      {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82."},
      {"a", "a."},
      {".", "."},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorText(c.message), std::string(c.expected)) << c.message;
}

// Memory that ran out says so, not the allocator's "std::bad_alloc".
TEST(ErrorTextTest, MemoryThatRanOutIsNamed) {
  EXPECT_EQ(MessageOf(std::bad_alloc()).English(),
            "paytrans ran out of memory. Close other programs, or give paytrans more memory, then start paytrans "
            "again.");
  InstallRussianCatalogue();
  EXPECT_EQ(LocalizedMessage(std::bad_alloc()),
            "paytrans не хватило памяти. Закройте другие программы или дайте paytrans больше памяти, затем запустите "
            "paytrans снова.");
  // Takes the catalogue out again, so that it does not reach later tests.
  InstallTranslation(nullptr);
  EXPECT_EQ(MessageOf(std::runtime_error("engine text")).English(), "engine text");
}

}  // namespace
}  // namespace paytrans
