/*
 * Shows a settings window modally and returns the settings saved in it, or nothing when the user
 * closes it without saving. ShowSettingsForm prepares COM and a SettingsForm, whose Show creates
 * the window, fills it from the current settings and runs a message loop until done_ is set.
 * Messages pass from Procedure through Handle to Command, which calls the method for the button or
 * field concerned. Checking the connection and saving both read the fields through Entered, and
 * only a successful Save fills saved_.
 */
#include "native_window/settings_form.h"

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "base/failure.h"
#include "exchange/exchange_tables.h"
#include "native_window/wide_text.h"
#include "platform/utf8_path.h"
#include "presentation/error_text.h"
#include "startup/exchange_and_target.h"
#include "startup/settings_saving.h"

namespace paytrans {

namespace {

constexpr const char* kCaption = PAYTRANS_TEXT("paytrans settings");
constexpr const char* kFolderLabel = PAYTRANS_TEXT("Exchange folder:");
constexpr const char* kChooseFolder = PAYTRANS_TEXT("Choose...");
constexpr const char* kFolderTitle = PAYTRANS_TEXT("Choose the folder that holds caption.DBF and detail.DBF.");
constexpr const char* kDatabaseLabel = PAYTRANS_TEXT("Database:");
constexpr const char* kChooseDatabase = PAYTRANS_TEXT("Choose file...");
constexpr const char* kDatabaseTitle = PAYTRANS_TEXT("Database file");
constexpr const char* kDatabaseFiles = PAYTRANS_TEXT("Databases (*.fdb, *.gdb)");
constexpr const char* kAllFiles = PAYTRANS_TEXT("All files");
constexpr const char* kDatabaseHint = PAYTRANS_TEXT(
    "A database file on this computer, or a database server: host:path, or host/port:path with a port (for "
    "example server:C:\\Data\\tolm.fdb).");
constexpr const char* kUserLabel = PAYTRANS_TEXT("User:");
constexpr const char* kPasswordLabel = PAYTRANS_TEXT("Password:");
constexpr const char* kUnchanged = PAYTRANS_TEXT("unchanged when left empty");
constexpr const char* kKeepPassword = PAYTRANS_TEXT("Keep the password in the settings file");
constexpr const char* kKeepHint =
    PAYTRANS_TEXT("Only you can read the settings file. A password it does not keep is asked for at each start.");
constexpr const char* kCheck = PAYTRANS_TEXT("Check connection");
constexpr const char* kWorks = PAYTRANS_TEXT("The connection works: the database has every table paytrans needs.");
constexpr const char* kSavedIn = PAYTRANS_TEXT("Saved in %1");
constexpr const char* kSave = PAYTRANS_TEXT("Save");
constexpr const char* kCancel = PAYTRANS_TEXT("Cancel");
constexpr const char* kNoFolderYet = PAYTRANS_TEXT("Choose the folder that holds caption.DBF and detail.DBF.");
constexpr const char* kNoSuchFolder = PAYTRANS_TEXT("There is no such folder.");
constexpr const char* kBothThere = PAYTRANS_TEXT("caption.DBF and detail.DBF are there.");
constexpr const char* kOneThere = PAYTRANS_TEXT("Only %1 is there; %2 is missing.");
constexpr const char* kNoneThere = PAYTRANS_TEXT("Neither caption.DBF nor detail.DBF is there yet.");
constexpr const char* kNoWindow = PAYTRANS_TEXT("Windows refused to create the program's window (error %1).");

constexpr const wchar_t* kClassName = L"PaytransSettingsForm";
// The layout is written in pixels at 96 dpi and Scaled converts it: at 144 dpi the client width of
// 600 becomes 900.
constexpr int kDesignDpi = 96;
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 480;
// IsDialogMessageW turns Escape into IDCANCEL and, while no push button has the focus, Enter into
// IDOK. With these identifiers the keys reach Command just as clicks on the two buttons do.
constexpr int kSaveId = IDOK;
constexpr int kCancelId = IDCANCEL;

std::string Text(const char* source) { return Message::Of(source).Localized(); }

// The form deletes this font in its destructor. That also holds for the fallback, since
// DeleteObject does no harm to a stock object.
HFONT MessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return CreateFontIndirectW(&metrics.lfMessageFont);
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

// The text of a control, and the same without the blanks a settings file
// would drop.
std::string ControlText(HWND control) {
  // One place more than the length, for the null that GetWindowTextW writes. The resize then cuts
  // the string to the characters really copied, so an empty control gives an empty string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return Utf8Text(text);
}

std::string Trimmed(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  // The end was cut first, so a text of blanks alone is already empty here and the result is empty
  // too.
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

// Whether `server` names a database server (host:path) rather than a file:
// a colon that is not a drive letter's.
bool NamesServer(const std::string& server) {
  const std::size_t colon = server.find(':');
  // Only the first colon counts: in server:C:\Data\tolm.fdb it stands at position 6, so a server
  // is named; in C:\Data\tolm.fdb it stands at position 1, after a drive letter.
  return colon != std::string::npos && colon != 1;
}

// Owns its window and its font. It cannot be copied or moved, because the window keeps the
// object's address in its user data and a second object would release the same handles again.
class SettingsForm {
 public:
  SettingsForm(HWND owner, const Settings& current, bool passwordStored, std::filesystem::path file)
      : owner_(owner),
        current_(current),
        passwordStored_(passwordStored),
        file_(std::move(file)),
        font_(MessageFont()),
        dpi_(ScreenDpi()) {}
  // The window goes before the font, which its controls use until they are destroyed.
  ~SettingsForm() {
    if (window_) DestroyWindow(window_);
    DeleteObject(font_);
  }
  SettingsForm(const SettingsForm&) = delete;
  SettingsForm& operator=(const SettingsForm&) = delete;

  std::optional<Settings> Show();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  HWND Add(const wchar_t* type, const std::string& text, DWORD style, int id, int x, int y, int width, int height,
           DWORD extended = 0);
  void CreateControls();
  void Command(int id, int notification);
  void ChooseFolder();
  void ChooseDatabase();
  void ShowExchangeFiles();
  void CheckConnection();
  void Save();
  Settings Entered() const;
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  int Scaled(int pixels) const { return MulDiv(pixels, dpi_, kDesignDpi); }

  HWND owner_;
  Settings current_;
  // When true, an empty password field means "leave the password as it is" and not "no password";
  // see Entered.
  bool passwordStored_;
  std::filesystem::path file_;
  HFONT font_;
  int dpi_;
  // Null until CreateWindowExW has returned, which is how Procedure knows that the form cannot
  // handle messages yet.
  HWND window_ = nullptr;
  // Ends the loop in Show. Save, Cancel and closing the window set it; the window itself stays
  // until the destructor.
  bool done_ = false;
  // Stays empty unless the settings file was written, so Cancel and a failed save return nothing.
  std::optional<Settings> saved_;
};

LRESULT CALLBACK SettingsForm::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // The last argument of CreateWindowExW, the form itself, arrives here. It is put into the
    // window's user data, where the static procedure finds it for later messages.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* form = reinterpret_cast<SettingsForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages sent while CreateWindowExW is still running find window_ null. They get the default
  // treatment with the handle passed in, as do those that come before WM_NCCREATE.
  if (form == nullptr || form->window_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->Handle(message, wParam, lParam);
}

LRESULT SettingsForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:
      // The message is not passed on, because DefWindowProcW would destroy the window at once.
      // Show still needs it, to enable the owner first and hide the form afterwards.
      done_ = true;
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// Takes places and sizes in design pixels and scales them here, so callers must not scale them
// first. For a child window the menu argument carries its identifier; labels that no code looks up
// pass -1.
HWND SettingsForm::Add(const wchar_t* type, const std::string& text, DWORD style, int id, int x, int y, int width,
                       int height, DWORD extended) {
  HWND child = CreateWindowExW(extended, type, WideText(text).c_str(), WS_CHILD | WS_VISIBLE | style, Scaled(x),
                               Scaled(y), Scaled(width), Scaled(height), window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  // Without this a control draws in the old system font. The controls share font_ and do not own
  // it.
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  return child;
}

// Goes down the window row by row, y being the top of the current row. The Tab key follows the
// order of creation, so moving an Add call also changes the keyboard order.
void SettingsForm::CreateControls() {
  constexpr int kLeft = 12, kField = 160, kFieldWidth = 300, kButtonX = 468, kButtonWidth = 110, kRow = 23;
  constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL, kText = SS_NOPREFIX, kButton = WS_TABSTOP | BS_PUSHBUTTON;
  constexpr int kWide = kClientWidth - kField - kLeft;
  int y = 12;
  Add(L"STATIC", Text(kFolderLabel), kText, -1, kLeft, y + 3, kField - kLeft - 6, 18);
  Add(L"EDIT", Utf8FromPath(current_.exchangeFolder), kEdit, kSettingsFolderId, kField, y, kFieldWidth, kRow,
      WS_EX_CLIENTEDGE);
  Add(L"BUTTON", Text(kChooseFolder), kButton, kSettingsChooseFolderId, kButtonX, y - 1, kButtonWidth, kRow + 2);
  y += 28;
  Add(L"STATIC", "", kText, kSettingsExchangeFilesId, kField, y, kWide, 18);
  y += 28;
  Add(L"STATIC", Text(kDatabaseLabel), kText, -1, kLeft, y + 3, kField - kLeft - 6, 18);
  Add(L"EDIT", current_.server, kEdit, kSettingsDatabaseId, kField, y, kFieldWidth, kRow, WS_EX_CLIENTEDGE);
  Add(L"BUTTON", Text(kChooseDatabase), kButton, kSettingsChooseDatabaseId, kButtonX, y - 1, kButtonWidth, kRow + 2);
  y += 28;
  Add(L"STATIC", Text(kDatabaseHint), kText, -1, kField, y, kWide, 34);
  y += 42;
  Add(L"STATIC", Text(kUserLabel), kText, -1, kLeft, y + 3, kField - kLeft - 6, 18);
  Add(L"EDIT", current_.user, kEdit, kSettingsUserId, kField, y, 200, kRow, WS_EX_CLIENTEDGE);
  y += 30;
  Add(L"STATIC", Text(kPasswordLabel), kText, -1, kLeft, y + 3, kField - kLeft - 6, 18);
  HWND password = Add(L"EDIT", "", kEdit | ES_PASSWORD, kSettingsPasswordId, kField, y, 200, kRow, WS_EX_CLIENTEDGE);
  const std::wstring unchanged = WideText(Text(kUnchanged));
  // The stored password is never put into the field. The grey cue says that leaving it empty
  // changes nothing, and TRUE keeps the cue visible while the field has the focus.
  if (passwordStored_) SendMessageW(password, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(unchanged.c_str()));
  y += 30;
  HWND keep =
      Add(L"BUTTON", Text(kKeepPassword), WS_TABSTOP | BS_AUTOCHECKBOX, kSettingsKeepPasswordId, kField, y, kWide, 20);
  // Cleared in one case only: settings are stored but hold no password. Saving them again then
  // does not start keeping a password unless the user ticks the box.
  SendMessageW(keep, BM_SETCHECK, !passwordStored_ || !current_.password.empty() ? BST_CHECKED : BST_UNCHECKED, 0);
  y += 24;
  Add(L"STATIC", Text(kKeepHint), kText, -1, kField, y, kWide, 34);
  y += 44;
  Add(L"BUTTON", Text(kCheck), kButton, kSettingsCheckId, kLeft, y, kField - kLeft + 2, 25);
  Add(L"STATIC", "", kText, kSettingsConnectionResultId, kField + 8, y + 4, kWide - 8, 112);
  y += 122;
  Add(L"STATIC", Message::Of(kSavedIn, file_).Localized(), kText, -1, kLeft, y, kClientWidth - 2 * kLeft, 34);
  y += 38;
  Add(L"STATIC", "", kText, kSettingsProblemId, kLeft, y, kClientWidth - 2 * kLeft, 34);
  Add(L"BUTTON", Text(kSave), WS_TABSTOP | BS_DEFPUSHBUTTON, kSaveId, kClientWidth - 2 * 96 - kLeft - 8,
      kClientHeight - 37, 96, 25);
  Add(L"BUTTON", Text(kCancel), kButton, kCancelId, kClientWidth - 96 - kLeft, kClientHeight - 37, 96, 25);
  // Comes after the controls are made, because it reads the folder field and writes the line below
  // it, which was created empty.
  ShowExchangeFiles();
}

std::optional<Settings> SettingsForm::Show() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = Procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  type.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  type.lpszClassName = kClassName;
  type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  RegisterClassExW(&type);  // fails harmlessly when already registered

  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  // The design size is that of the client area, so the frame is grown by the caption and borders.
  // This makes left and top negative, hence the differences below. The styles must match those
  // given to CreateWindowExW, or the client area comes out in another size.
  AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  window_ =
      CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, kClassName, WideText(Text(kCaption)).c_str(), kStyle,
                      work.left + (work.right - work.left - width) / 2,
                      work.top + (work.bottom - work.top - height) / 2, width, height, owner_, nullptr, instance, this);
  if (window_ == nullptr) throw Failure(Message::Of(kNoWindow, static_cast<std::uint64_t>(GetLastError())));
  CreateControls();
  // This makes the form modal: the loop below still dispatches the owner's messages, such as
  // painting, but the owner takes no mouse or keyboard input.
  if (owner_) EnableWindow(owner_, FALSE);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(Control(kSettingsFolderId));
  SendMessageW(Control(kSettingsFolderId), EM_SETSEL, 0, -1);

  MSG message;
  while (!done_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Gives a plain window the keys of a dialog: Tab, arrows, Enter and Escape. A message handled
    // here must not be dispatched a second time.
    if (IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // WM_QUIT ends this inner loop but is meant for the whole thread, so it is posted again, with
  // its exit code, for the loop outside.
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  // Enabled before the form is hidden: Windows cannot activate a disabled window and would bring
  // another program to the front instead.
  if (owner_) EnableWindow(owner_, TRUE);
  ShowWindow(window_, SW_HIDE);
  return saved_;
}

void SettingsForm::Command(int id, int notification) {
  switch (id) {
    case kSettingsChooseFolderId:
      ChooseFolder();
      break;
    case kSettingsChooseDatabaseId:
      ChooseDatabase();
      break;
    case kSettingsFolderId:
      // The field also reports focus changes under this identifier, and those need no look at the
      // disk. A folder set by ChooseFolder arrives here too, since SetWindowTextW on a single-line
      // field raises EN_CHANGE.
      if (notification == EN_CHANGE) ShowExchangeFiles();
      break;
    case kSettingsCheckId:
      CheckConnection();
      break;
    case kSaveId:
      Save();
      break;
    case kCancelId:
      done_ = true;
      break;
    default:
      break;
  }
}

void SettingsForm::ChooseFolder() {
  const std::wstring title = WideText(Text(kFolderTitle));
  BROWSEINFOW browse{};
  browse.hwndOwner = window_;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (chosen == nullptr) return;
  wchar_t path[MAX_PATH * 4] = {};
  if (SHGetPathFromIDListEx(chosen, path, static_cast<DWORD>(std::size(path)), GPFIDL_DEFAULT))
    SetWindowTextW(Control(kSettingsFolderId), path);
  // The item list belongs to the caller, so it is freed whether or not a path could be made from
  // it.
  CoTaskMemFree(chosen);
}

void SettingsForm::ChooseDatabase() {
  // The filter: pairs of a name and its patterns, each ended by a zero.
  std::wstring filter = WideText(Text(kDatabaseFiles));
  filter.push_back(L'\0');
  filter += L"*.fdb;*.gdb";
  filter.push_back(L'\0');
  filter += WideText(Text(kAllFiles));
  filter.push_back(L'\0');
  filter += L"*.*";
  // Together with the null that c_str() adds, this gives the two nulls that end the list.
  filter.push_back(L'\0');
  const std::wstring title = WideText(Text(kDatabaseTitle));
  std::vector<wchar_t> path(32768, L'\0');
  const std::string server = Trimmed(ControlText(Control(kSettingsDatabaseId)));
  // A server's name is no path on this computer, so the dialog then opens without a suggested
  // file. Otherwise it starts from the file entered now.
  if (!NamesServer(server)) {
    const std::wstring start = WideText(server);
    // Strictly shorter, so that at least one null of the zero-filled buffer remains behind the
    // text.
    if (start.size() < path.size()) std::copy(start.begin(), start.end(), path.begin());
  }
  OPENFILENAMEW open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = window_;
  open.lpstrFilter = filter.c_str();
  open.lpstrFile = path.data();
  open.nMaxFile = static_cast<DWORD>(path.size());
  open.lpstrTitle = title.c_str();
  open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (GetOpenFileNameW(&open)) SetWindowTextW(Control(kSettingsDatabaseId), path.data());
}

void SettingsForm::ShowExchangeFiles() {
  const std::string text = Trimmed(ControlText(Control(kSettingsFolderId)));
  const std::filesystem::path folder = PathFromUtf8(text);
  // With an error_code, is_directory and is_regular_file answer false instead of throwing. This
  // runs at each change of the field, so half-typed paths are usual.
  std::error_code error;
  std::string shown;
  if (text.empty()) {
    shown = Text(kNoFolderYet);
  } else if (!std::filesystem::is_directory(folder, error)) {
    shown = Text(kNoSuchFolder);
  } else {
    const bool caption =
        std::filesystem::is_regular_file(FindExchangeFile(folder, ExchangeTables::kCaptionFile), error);
    const bool detail = std::filesystem::is_regular_file(FindExchangeFile(folder, ExchangeTables::kDetailFile), error);
    // With detail.DBF alone in the folder, the third case names detail.DBF as there and
    // caption.DBF as missing.
    if (caption && detail)
      shown = Text(kBothThere);
    else if (caption || detail)
      shown = Message::Of(kOneThere, caption ? "caption.DBF" : "detail.DBF", caption ? "detail.DBF" : "caption.DBF")
                  .Localized();
    else
      shown = Text(kNoneThere);
  }
  SetWindowTextW(Control(kSettingsExchangeFilesId), WideText(shown).c_str());
}

Settings SettingsForm::Entered() const {
  // Starting from a copy keeps the settings that have no field in this window.
  Settings entered = current_;
  entered.exchangeFolder = PathFromUtf8(Trimmed(ControlText(Control(kSettingsFolderId))));
  entered.server = Trimmed(ControlText(Control(kSettingsDatabaseId)));
  entered.user = Trimmed(ControlText(Control(kSettingsUserId)));
  // The password is taken as typed: its blanks may be part of it.
  const std::string password = ControlText(Control(kSettingsPasswordId));
  // Typed text always replaces the password. An empty field does so only when none is stored;
  // otherwise the one in current_ stays.
  if (!password.empty() || !passwordStored_) entered.password = password;
  entered.file = file_;
  return entered;
}

void SettingsForm::CheckConnection() {
  // The check runs on the window's own thread, so the form does not respond until it is over; the
  // wait cursor shows that.
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  std::string result;
  try {
    // Tries what the fields hold now, without saving it. A std::exception thrown by the check
    // becomes the text shown, so it does not leave the window procedure.
    ExchangeAndTarget::CheckedTarget(Entered());
    result = Text(kWorks);
  } catch (const std::exception& failure) {
    result = ErrorText(LocalizedMessage(failure));
  }
  SetCursor(previous);
  SetWindowTextW(Control(kSettingsConnectionResultId), WithWindowsLineBreaks(WideText(result)).c_str());
}

void SettingsForm::Save() {
  const Settings entered = Entered();
  const bool keep = SendMessageW(Control(kSettingsKeepPasswordId), BM_GETCHECK, 0, 0) == BST_CHECKED;
  try {
    // When this fails the form stays open with everything entered, so the user can correct it and
    // save again.
    SaveSettings(entered, keep, file_);
  } catch (const Failure& failure) {
    SetWindowTextW(Control(kSettingsProblemId), WideText(ErrorText(failure.Text().Localized())).c_str());
    return;
  }
  // Includes the password even when the box is not ticked, so the caller can use it for this start
  // although the file does not keep it.
  saved_ = entered;
  done_ = true;
}

}  // namespace

std::optional<Settings> ShowSettingsForm(HWND owner, const Settings& current, bool passwordStored,
                                         const std::filesystem::path& file) {
  // The folder chooser of the new style needs COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::optional<Settings> saved;
  {
    // The inner block destroys the form and its window before COM is closed below.
    SettingsForm form(owner, current, passwordStored, file);
    saved = form.Show();
  }
  // S_FALSE, for COM already set up on this thread in the same mode, is a success too and needs
  // its own CoUninitialize. A refusal, as when the thread uses another mode, must not be matched
  // by one.
  if (SUCCEEDED(com)) CoUninitialize();
  return saved;
}

}  // namespace paytrans
