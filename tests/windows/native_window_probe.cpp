// The native window with a run that needs no database, for
// native_window_test.sh: wine here has no Firebird client, so paytrans.exe
// never gets as far as its window. The window, its list and its boxes are
// the program's own (native_window/); only the run is a stand-in, which
// rejects three documents of four as the program words them.
//
//   native_window_probe done     a run that finishes (exit code 0 once ended)
//   native_window_probe failed   the same run failing after its checks
//                                (error box, exit code 1 once ended)
//   native_window_probe waits    a run that works until the program is asked
//                                to end, then stops as the import stops
//                                before its commit
//   native_window_probe boxtext  prints the text of the box captioned
//                                "paytrans" that another program shows
//   native_window_probe settings STEP...
//                                drives the settings window another program
//                                shows, by its controls, one step after
//                                another: "set ID TEXT" types TEXT into the
//                                field ID, "get ID" prints "ID: TEXT" (the
//                                control's text), "click ID" presses the
//                                button ID (and returns once it has acted),
//                                "uncheck ID" clears a check box; 1 when
//                                the window does not come within 60 s
//   native_window_probe unseen PROGRAM ARGUMENT...
//                                runs PROGRAM in a window station of its own
//                                that no one sees (as the Task Scheduler runs
//                                a task whether or not the user is logged
//                                on), and ends with its exit code
//
// While the window shows rejected documents the probe prints, on a line of
// its own, "amount heading X Y" (the centre of the Amount column's title on
// the screen) once, and "first row DOCUMENT" each time the list's first row
// changes; the run that stops prints "run stopped SIGNAL".
#include <windows.h>
// The list view's declarations need windows.h's first.
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "base/failure.h"
#include "import/run_events.h"
#include "import/run_summary.h"
#include "native_window/window_run.h"
#include "platform/termination_signals.h"
#include "translations/message_catalogue.h"

namespace {

using paytrans::DocumentOutcome;

DocumentOutcome Document(const char* number, const char* date, const char* amount, const char* error, const char* line,
                         const char* code) {
  DocumentOutcome d;
  d.exchangeId = number;
  d.newId = std::string("90") + number;
  d.docNumber = number;
  d.date = date;
  d.amount = amount;
  d.recipient = "7702000002, 40702810900000000001";
  d.imported = *error == '\0';
  d.lines = 1;
  d.error = error;
  d.failedLine = line;
  d.failedCode = code;
  return d;
}

// Four documents, three rejected; by amount the smallest comes last in the
// run's order and would come first neither as text nor by number.
paytrans::RunSummary SampleSummary() {
  paytrans::RunSummary s;
  s.documents = {
      Document("11", "14.12.2026", "5000", "", "", ""),
      Document("12", "14.12.2026", "100.5", "Неверный \"КЦСР\"", "905", "КЦСР 999"),
      Document("13", "02.12.2026", "2500", "Неверный \"Л.С.\"", "906", "Л.С. 12"),
      Document("9", "15.12.2026", "99.99", "Неверный \"КОСГУ\"", "907", "КОСГУ 999"),
  };
  s.importedDocuments = 1;
  s.importedLines = 1;
  s.rejectedDocuments = 3;
  return s;
}

paytrans::RunJob StandInRun(const std::string& mode) {
  return [mode](paytrans::RunEvents& events) {
    events.RunStarted();
    events.PassDone(1, 2);
    if (mode == "waits") {
      while (paytrans::TerminationSignal() == 0) Sleep(50);
      std::printf("run stopped %d\n", paytrans::TerminationSignal());
      std::fflush(stdout);
      throw paytrans::Failure(paytrans::Message("the program was asked to end"));
    }
    events.DocumentsChecked(SampleSummary());
    events.PassDone(2, 2);
    if (mode == "failed") throw paytrans::Failure(paytrans::Message("the database went away"));
  };
}

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// Watches the import window's list of rejected documents from a thread of
// its own, as native_window_test.sh reads it: the Amount heading's place,
// and the first row each time it changes.
void WatchRejectedList() {
  bool headingTold = false;
  std::string first;
  for (;;) {
    Sleep(100);
    HWND form = FindWindowW(L"PaytransImportForm", nullptr);
    HWND list = form != nullptr ? FindWindowExW(form, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    if (list == nullptr || SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 0) continue;
    if (!headingTold) {
      auto* header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
      RECT title{};
      SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&title));
      MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&title), 2);
      std::printf("amount heading %ld %ld\n", (title.left + title.right) / 2, (title.top + title.bottom) / 2);
      // The window with the list is an ordinary one; the columns take the
      // list's width, the amounts right-aligned.
      const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
      const LONG_PTR extended = GetWindowLongPtrW(form, GWL_EXSTYLE);
      RECT inside{};
      GetClientRect(list, &inside);
      int widths = 0;
      const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
      for (int column = 0; column < columns; ++column)
        widths += static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
      LVCOLUMNW amount{};
      amount.mask = LVCF_FMT;
      SendMessageW(list, LVM_GETCOLUMNW, 2, reinterpret_cast<LPARAM>(&amount));
      std::printf("topmost %d minimisable %d columns fill %d amounts right %d\n", (extended & WS_EX_TOPMOST) != 0,
                  (style & WS_MINIMIZEBOX) != 0, widths == inside.right - inside.left,
                  (amount.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT);
      headingTold = true;
    }
    wchar_t cell[64] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = cell;
    item.cchTextMax = static_cast<int>(std::size(cell));
    SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    if (Utf8(cell) != first) {
      first = Utf8(cell);
      std::printf("first row %s\n", first.c_str());
    }
    std::fflush(stdout);
  }
}

// The first cell of each line of text on the clipboard, the titles' line
// left out, on one line; 1 when the clipboard holds no text.
int PrintClipboardRows() {
  if (!OpenClipboard(nullptr)) return 1;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* text = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (text == nullptr) {
    CloseClipboard();
    return 1;
  }
  const std::string all = Utf8(text);
  GlobalUnlock(data);
  CloseClipboard();
  std::string rows;
  std::size_t start = all.find('\n');
  while (start != std::string::npos && start + 1 < all.size()) {
    const std::size_t end = all.find('\n', start + 1);
    const std::string line = all.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    rows += (rows.empty() ? "" : " ") + line.substr(0, line.find('\t'));
    start = end;
  }
  std::printf("%s\n", rows.c_str());
  return 0;
}

// The text of the box captioned "paytrans", 1 when there is none.
int PrintBoxText() {
  HWND box = FindWindowW(nullptr, L"paytrans");
  if (box == nullptr) return 1;
  // A message box's text is the static control of identifier 0xFFFF.
  HWND text = GetDlgItem(box, 0xFFFF);
  wchar_t buffer[2048] = {};
  GetWindowTextW(text != nullptr ? text : box, buffer, static_cast<int>(std::size(buffer)));
  std::printf("%s\n", Utf8(buffer).c_str());
  return 0;
}

// Drives the settings window of another program by its controls. The
// arguments are read as UTF-16, so that Cyrillic texts come whole.
int DriveSettings() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  HWND form = nullptr;
  for (int i = 0; i < 600 && (form == nullptr || !IsWindowVisible(form)); ++i) {
    form = FindWindowW(L"PaytransSettingsForm", nullptr);
    if (form == nullptr || !IsWindowVisible(form)) Sleep(100);
  }
  if (form == nullptr) return 1;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::wstring step = argv[i];
    HWND control = GetDlgItem(form, _wtoi(argv[i + 1]));
    if (control == nullptr) return 3;
    if (step == L"set" && i + 2 < argc) {
      SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[i + 2]));
      ++i;
    } else if (step == L"get") {
      wchar_t buffer[4096] = {};
      SendMessageW(control, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer));
      std::printf("%s: %s\n", Utf8(argv[i + 1]).c_str(), Utf8(buffer).c_str());
    } else if (step == L"click") {
      SendMessageW(control, BM_CLICK, 0, 0);
    } else if (step == L"uncheck") {
      SendMessageW(control, BM_SETCHECK, BST_UNCHECKED, 0);
    } else {
      return 2;
    }
  }
  std::fflush(stdout);
  return 0;
}

// Runs the program the arguments after "unseen" name in a window station
// that is not the visible one.
int RunUnseen() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 3) return 2;
  HWINSTA own = GetProcessWindowStation();
  HWINSTA station = CreateWindowStationW(L"paytrans-unseen", 0, WINSTA_ALL_ACCESS, nullptr);
  if (station == nullptr || !SetProcessWindowStation(station)) return 3;
  HDESK desktop = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  SetProcessWindowStation(own);
  if (desktop == nullptr) return 4;
  std::wstring line;
  for (int i = 2; i < argc; ++i) line += (i > 2 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring place = L"paytrans-unseen\\Default";
  startup.lpDesktop = place.data();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) return 5;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "boxtext") return PrintBoxText();
  if (mode == "settings") return DriveSettings();
  if (mode == "clipboard") return PrintClipboardRows();
  if (mode == "unseen") return RunUnseen();
  if (mode != "done" && mode != "failed" && mode != "waits") return 2;
  paytrans::InstallRussianCatalogue();
  std::thread(WatchRejectedList).detach();
  paytrans::NativeWindowStart start;
  start.startUp = [] {};
  start.job = StandInRun(mode);
  start.startFailed = [](const std::string&) {};
  return paytrans::RunNativeWindow(start);
}
