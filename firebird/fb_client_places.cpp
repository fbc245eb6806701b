/*
 * Builds the ordered list of places where the Firebird client may lie, and the message for when
 * none of them gives it. Nothing here touches the disk or the registry: folders come in as text,
 * are trimmed, joined to the file name and kept once each. What came of each place returns as
 * attempts, which are folded into one text whose wording depends on whether a file was present.
 */
#include "firebird/fb_client_places.h"

#include <algorithm>

namespace paytrans {

constexpr const char* kClientMissing = PAYTRANS_TEXT(
    "The Firebird client (fbclient.dll) was not found. Install the Firebird 3 client (64-bit), or copy "
    "fbclient.dll beside paytrans.exe. Places looked in:%1");
constexpr const char* kClientNotLoaded = PAYTRANS_TEXT(
    "The Firebird client (fbclient.dll) was found but could not be loaded. Install the Firebird 3 client "
    "(64-bit) again, or copy a 64-bit fbclient.dll with the DLLs it needs beside paytrans.exe. Places looked "
    "in:%1");
constexpr const char* kSearchPathPlace = PAYTRANS_TEXT("%1 on the system's search path");

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// `folder` without surrounding blanks and trailing separators; a drive's root
// ("C:\") keeps its separator.
std::string TrimmedFolder(std::string folder) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!folder.empty() && blank(folder.back())) folder.pop_back();
  folder.erase(0, std::find_if_not(folder.begin(), folder.end(), blank) - folder.begin());
  // The drive test stops at three characters because "C:" alone would mean the drive's current
  // folder, not its root. A lone separator stays too.
  while (folder.size() > 1 && IsSeparator(folder.back()) && !(folder.size() == 3 && folder[1] == ':'))
    folder.pop_back();
  return folder;
}

// `folder` must not be empty, since its last character is read; the callers test that first.
std::string Joined(const std::string& folder, const std::string& name) {
  return IsSeparator(folder.back()) ? folder + name : folder + '\\' + name;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The lowered key serves only for comparing: the spelling that came first is kept, at its earlier
// rank.
void AddOnce(std::vector<std::string>& places, std::string place) {
  const std::string key = LowerAscii(place);
  const bool known =
      std::any_of(places.begin(), places.end(), [&](const std::string& p) { return LowerAscii(p) == key; });
  if (!known) places.push_back(std::move(place));
}

}  // namespace

std::vector<std::string> FbClientCandidates(const std::string& program_folder,
                                            const std::optional<std::string>& default_instance) {
  std::vector<std::string> places;
  const std::string program = TrimmedFolder(program_folder);
  if (!program.empty()) AddOnce(places, Joined(program, kFbClientFile));
  const std::string instance = TrimmedFolder(default_instance.value_or(""));
  if (!instance.empty()) {
    AddOnce(places, Joined(instance, kFbClientFile));
    AddOnce(places, Joined(Joined(instance, "bin"), kFbClientFile));
  }
  // Needs no duplicate check, as the joined paths hold a separator and this name has none. The
  // list is therefore never empty.
  places.push_back(kFbClientFile);
  return places;
}

Message FbClientMissing(const std::vector<FbClientAttempt>& attempts) {
  // Layout only, not words: these templates are not for translation.
  Message places("");
  for (const FbClientAttempt& attempt : attempts) {
    const Message place =
        attempt.place == kFbClientFile ? Message::Of(kSearchPathPlace, attempt.place) : Message(attempt.place);
    // The text so far goes back in as %1, so lines keep the order of the attempts.
    places = Message::Of("%1\n  %2: %3", places, place, attempt.reason);
  }
  const bool present =
      std::any_of(attempts.begin(), attempts.end(), [](const FbClientAttempt& attempt) { return attempt.present; });
  return Message::Of(present ? kClientNotLoaded : kClientMissing, places);
}

}  // namespace paytrans
