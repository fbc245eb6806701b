/*
 * Renders a message by walking its tree of arguments: the inner messages become text first and are
 * then filled into their parent's template. The choice between English and the user's language is
 * made once at the top and passed down. The installed translation is one global read at each
 * rendering, so a message made before InstallTranslation still comes out translated.
 */
#include "base/message.h"

namespace paytrans {

namespace {

TranslateFunction installedTranslation = nullptr;

}  // namespace

std::string Message::English() const { return Text(false); }

std::string Message::Localized() const { return Text(true); }

std::string Message::Text(bool localized) const {
  if (source_ == nullptr) return literal_;
  std::vector<std::string> filled;
  filled.reserve(args_.size());
  for (const Message& arg : args_) filled.push_back(arg.Text(localized));
  return FillPlaceholders(localized ? Translated(source_) : std::string(source_), filled);
}

std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // With two arguments "%2" gives index 1 and is replaced, while "%3" gives 2 and stays as
    // written; a '%' at the end of the text sees '\0' and is copied.
    const auto index = static_cast<std::size_t>(next - '1');
    if (text[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
      out += args[index];
      // Skips the digit as well. Only the template is scanned, so a "%1" inside an inserted
      // argument is left alone.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void InstallTranslation(TranslateFunction translate) { installedTranslation = translate; }

std::string Translated(const char* source) {
  if (installedTranslation == nullptr) return source;
  std::string translated = installedTranslation(source);
  return translated.empty() ? std::string(source) : translated;
}

}  // namespace paytrans
