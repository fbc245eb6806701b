#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

// Marks an English message template for the translation tools (lupdate reads
// it as QT_TR_NOOP); the text itself is left as it is. Templates are named
// constants at namespace scope, where lupdate files them under the context
// "paytrans" that the program's translation looks them up in.
#define PAYTRANS_TEXT(text) text

namespace paytrans {

// A text for people that can be shown in the user's language: an English
// template marked with PAYTRANS_TEXT, whose %1 ... %9 are filled with the
// arguments, each itself either a literal (a file name, a number, the
// engine's own text) or a message of its own. A message made from a plain
// string is a literal and is never translated.
class Message {
 public:
  Message() = default;
  Message(std::string literal) : literal_(std::move(literal)) {}
  Message(const char* literal) : literal_(literal) {}

  // The message of `source` with `args` in its %1, %2, ...: strings and
  // messages as they are, whole numbers in decimal, paths in UTF-8 (as
  // every text of the program is, whatever the system's code page).
  template <typename... Args>
  static Message Of(const char* source, Args&&... args) {
    Message message;
    message.source_ = source;
    (message.args_.push_back(Argument(std::forward<Args>(args))), ...);
    return message;
  }

  // The text in English, the templates' own language.
  std::string English() const;

  // The text in the language of the installed translation (InstallTranslation),
  // English when none is installed; the arguments' own messages translated too.
  std::string Localized() const;

 private:
  template <typename T>
  static Message Argument(T&& arg) {
    if constexpr (std::is_integral_v<std::decay_t<T>>)
      return Message(std::to_string(arg));
    else if constexpr (std::is_same_v<std::decay_t<T>, std::filesystem::path>)
      return Message(Utf8Text(arg.u8string()));
    else
      return Message(std::forward<T>(arg));
  }
  std::string Text(bool localized) const;
  static std::string Utf8Text(const std::u8string& text) { return std::string(text.begin(), text.end()); }

  const char* source_ = nullptr;  // the template; none for a literal
  std::string literal_;
  std::vector<Message> args_;
};

// `text` with each %1 ... %9 replaced by the matching element of `args`; a
// number without an argument, and every other character, stays as it is.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& args);

// Turns an English template into the user's language; returns an empty
// string when it has no translation.
using TranslateFunction = std::string (*)(const char* source);

// Installs the translation that Message::Localized uses from then on; nullptr
// puts English back. The program installs it once at start, before any run.
void InstallTranslation(TranslateFunction translate);

// `source` in the installed translation, or `source` itself.
std::string Translated(const char* source);

}  // namespace paytrans
