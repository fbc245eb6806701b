/*
 * Passes messages through ErrorText and compares the results byte for byte, covering empty, ASCII,
 * Cyrillic and four-byte UTF-8 endings.
 */
#include "app/error_text.h"

#include <QTest>

#include "tests/app/app_test.h"

namespace paytrans {
namespace {

class ErrorTextTest : public QObject {
  Q_OBJECT

 private slots:
  // The full stop is added exactly when the last code point is above '.'.
  void AddsFullStopAboveDot() {
    // '.' is 0x2E: '-' (0x2D) stays bare while '/' (0x2F) gets a stop. An empty message stays
    // empty.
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
    // The expected text becomes a std::string so that QCOMPARE compares contents of one type.
    for (const auto& c : cases) QCOMPARE(ErrorText(c.message), std::string(c.expected));
  }
};

PAYTRANS_APP_TEST(ErrorTextTest);

}  // namespace
}  // namespace paytrans

#include "error_text_test.moc"
