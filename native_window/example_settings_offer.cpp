/*
 * Offers to create the settings file from the example and to open it for editing. Each step runs
 * only if the one before succeeded: the user's yes, the copy restricted to its owner, then the
 * editor. A failed copy or start is reported in a box of its own. The result is 1 on every path,
 * even after a successful copy, because the program has to be started again with the filled-in
 * settings.
 */
#include "native_window/example_settings_offer.h"

#include <windows.h>

#include <system_error>

#include "base/message.h"
#include "native_window/error_box.h"
#include "native_window/wide_text.h"
#include "platform/file_handle.h"
#include "platform/file_privacy.h"
#include "platform/utf8_path.h"

namespace paytrans {

namespace {

constexpr const char* kOffer = PAYTRANS_TEXT(
    "The settings file was not found. paytrans reads where the exchange files are and how to reach the database "
    "from it, at:\n\n%1\n\nCopy the example settings there and open them in an editor to fill them in? Start "
    "paytrans again once they are saved.");
constexpr const char* kNoExample = PAYTRANS_TEXT(
    "The example settings %1 were not found: reinstall paytrans, or write the settings file %2 yourself.");
constexpr const char* kNotCopied = PAYTRANS_TEXT("The example settings could not be copied to %1: %2");
// The numbered places take the arguments of Message::Of in order, here program, error number and
// file, so a reworded text must keep the numbers.
constexpr const char* kNoEditor =
    PAYTRANS_TEXT("The editor %1 could not be started (error %2). Open the settings file %3 in an editor yourself.");
constexpr const wchar_t* kBoxCaption = L"paytrans";
constexpr const char* kNotepad = "notepad.exe";

// No is the default button, so pressing Enter creates nothing. A box that could not be shown
// returns 0, which also counts as no.
bool UserSaysYes(const std::filesystem::path& settingsFile) {
  const std::wstring text = WideText(Message::Of(kOffer, Utf8FromPath(settingsFile)).Localized());
  return MessageBoxW(nullptr, text.c_str(), kBoxCaption,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND | MB_TOPMOST) == IDYES;
}

// Copies `example` to `settingsFile`, its owner's alone; false, having said
// why, when that fails.
bool CopyExample(const std::filesystem::path& example, const std::filesystem::path& settingsFile) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(example, error)) {
    ShowErrorBox(nullptr, Message::Of(kNoExample, Utf8FromPath(example), Utf8FromPath(settingsFile)).Localized());
    return false;
  }
  std::filesystem::create_directories(settingsFile.parent_path(), error);
  // Without an overwrite option copy_file fails when the target exists, so settings already there
  // are kept. Existing directories, by contrast, are no error to create_directories.
  if (!error) std::filesystem::copy_file(example, settingsFile, error);
  if (!error) {
    try {
      MakeOwnerOnly(settingsFile);
    } catch (const std::system_error& failure) {
      // MakeOwnerOnly reports by throwing, so its code is moved into the variable the other steps
      // use and one box serves them all.
      error = failure.code();
    }
  }
  if (!error) return true;
  ShowErrorBox(nullptr, Message::Of(kNotCopied, Utf8FromPath(settingsFile), SystemMessage(error)).Localized());
  return false;
}

void OpenInEditor(const std::optional<std::string>& editor, const std::filesystem::path& file) {
  // Not const, because CreateProcessW may write into the command line buffer.
  std::wstring commandLine = EditorCommandLine(editor, file);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // With no application name given, Windows takes the program from the first quoted part of the
  // command line and searches for it, which is how a bare notepad.exe is found.
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    // Closing the handles does not end the editor; it runs on by itself and nothing here waits for
    // it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return;
  }
  // Read at once, before another system call can replace the error code.
  const DWORD error = GetLastError();
  const std::string program = editor && !editor->empty() ? *editor : kNotepad;
  ShowErrorBox(nullptr, Message::Of(kNoEditor, program, std::to_string(error), Utf8FromPath(file)).Localized());
}

}  // namespace

// An absent or empty editor means Notepad. The quotes keep paths with spaces in one piece: no
// editor and the file C:\My Data\a.ini give "notepad.exe" "C:\My Data\a.ini". The editor value is
// quoted whole, so it must be a program alone, without arguments.
std::wstring EditorCommandLine(const std::optional<std::string>& editor, const std::filesystem::path& file) {
  const std::string program = editor && !editor->empty() ? *editor : kNotepad;
  return L"\"" + WideText(program) + L"\" \"" + file.wstring() + L"\"";
}

int OfferExampleSettings(const std::filesystem::path& settingsFile, const std::filesystem::path& example,
                         const std::optional<std::string>& editor) {
  if (UserSaysYes(settingsFile) && CopyExample(example, settingsFile)) OpenInEditor(editor, settingsFile);
  return 1;
}

}  // namespace paytrans
