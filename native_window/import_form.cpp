#include "native_window/import_form.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "native_window/error_box.h"
#include "native_window/rejected_list.h"
#include "native_window/remembered_placement.h"
#include "native_window/wide_text.h"
#include "platform/termination_signals.h"
#include "presentation/error_text.h"
#include "presentation/import_form.h"
#include "presentation/import_form_layout.h"
#include "presentation/status_texts.h"
#include "presentation/summary_text.h"

namespace paytrans {

namespace {

constexpr const char* kNoWindow = PAYTRANS_TEXT("Windows refused to create the program's window (error %1).");
constexpr const wchar_t* kClassName = L"PaytransImportForm";
constexpr int kButtonId = 100;
constexpr DWORD kFixedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kResizableStyle = kFixedStyle | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;
constexpr DWORD kExtendedStyle = WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
// Posted by the window to itself: the run is to start; the run's mailbox has
// updates.
constexpr UINT kStartRunMessage = WM_APP + 1;
constexpr UINT kRunUpdateMessage = WM_APP + 2;
// Posted to the window from any thread: the program was asked to end.
constexpr UINT kAskedToEndMessage = WM_APP + 3;
// The number the run reports for a request to end that came as a window
// message, as the C runtime numbers SIGTERM.
constexpr int kTerminate = 15;

// The window that hears of requests to end, while there is one.
std::atomic<HWND> askedWindow{nullptr};

void PostAskedToEnd() {
  if (HWND window = askedWindow.load()) PostMessageW(window, kAskedToEndMessage, 0, 0);
}

// The font of message boxes, which Windows scales for the screen: the font
// Windows' own dialogs use.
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
  return dpi > 0 ? dpi : kFormDesignDpi;
}

void RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  type.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  type.lpszClassName = kClassName;
  // The program's icon (paytrans.rc), when the build gives it one.
  type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  RegisterClassExW(&type);  // fails harmlessly when already registered
}

HWND CreateChild(HWND parent, const wchar_t* type, const std::string& text, DWORD style, int id, HFONT font) {
  HWND child = CreateWindowExW(0, type, WideText(text).c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  return child;
}

void SetText(HWND control, const std::string& text) { SetWindowTextW(control, WideText(text).c_str()); }

void Place(HWND control, const FormBox& box) { MoveWindow(control, box.left, box.top, box.width, box.height, FALSE); }

// The height `text` takes in `control`'s font when wrapped to `width`.
int WrappedHeight(HWND control, HFONT font, const std::string& text, int width) {
  const std::wstring wide = WideText(text);
  RECT box{0, 0, width, 0};
  HDC context = GetDC(control);
  HGDIOBJ previous = SelectObject(context, font);
  DrawTextW(context, wide.c_str(), static_cast<int>(wide.size()), &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(context, previous);
  ReleaseDC(control, context);
  return box.bottom;
}

RECT ChildRect(HWND child, HWND parent) {
  RECT box;
  GetWindowRect(child, &box);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
  return box;
}

}  // namespace

ImportForm::ImportForm(RunJob job) : job_(std::move(job)), font_(MessageFont()), layout_(ScreenDpi()) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterFormClass(instance, &ImportForm::Procedure);
  const FormSize client = layout_.SmallClient();
  RECT frame{0, 0, client.width, client.height};
  AdjustWindowRectEx(&frame, kFixedStyle, FALSE, kExtendedStyle);
  window_ = CreateWindowExW(kExtendedStyle, kClassName, WideText(kFormCaption).c_str(), kFixedStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            instance, this);
  if (window_ == nullptr) throw Failure(Message::Of(kNoWindow, std::to_string(GetLastError())));
  CreateControls();
  HWND window = window_;
  mailbox_ = std::make_unique<RunMailbox>([window] { PostMessageW(window, kRunUpdateMessage, 0, 0); });
  askedWindow.store(window_);
  CatchTerminationSignals();
  NotifyTerminationBy(&PostAskedToEnd);
}

ImportForm::~ImportForm() {
  NotifyTerminationBy(nullptr);
  askedWindow.store(nullptr);
  if (run_.joinable()) run_.join();
  rejected_.reset();
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
}

void ImportForm::CreateControls() {
  status_ = CreateChild(window_, WC_STATICW, flow_.StatusText(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, font_);
  Place(status_, layout_.Status());
  summaryText_ = CreateChild(window_, WC_STATICW, "", SS_LEFT | SS_NOPREFIX, 0, font_);
  Place(summaryText_, layout_.Summary());
  progress_ = CreateChild(window_, PROGRESS_CLASSW, "", 0, 0, font_);
  Place(progress_, layout_.Progress());
  SendMessageW(progress_, PBM_SETRANGE32, 0, kFormProgressRange);
  button_ =
      CreateChild(window_, WC_BUTTONW, kFormButtonText, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kButtonId, font_);
  Place(button_, layout_.Button());
}

int ImportForm::ShowAndWait() {
  // Centred on the screen's work area.
  RECT frame;
  RECT work;
  GetWindowRect(window_, &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  SetFocus(button_);
  MSG message;
  int exitCode = 0;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Ctrl+C and Ctrl+A for the rejected documents wherever the focus is in
    // the window; Tab between the controls, Enter and Esc as IDOK and IDCANCEL.
    if (window_ != nullptr && rejected_ && message.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 &&
        (message.hwnd == window_ || IsChild(window_, message.hwnd)) && rejected_->HandleShortcut(message.wParam))
      continue;
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (message.message == WM_QUIT) exitCode = static_cast<int>(message.wParam);
  return exitCode;
}

LRESULT CALLBACK ImportForm::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* form = reinterpret_cast<ImportForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Until WM_NCCREATE, and while CreateWindowExW has not yet returned, the
  // form's own handle is not known.
  if (form == nullptr || form->window_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->Handle(message, wParam, lParam);
}

LRESULT ImportForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // Every activation comes here (switching back, a box closing); only
      // the first one starts the run, once the activation is through.
      if (LOWORD(wParam) != WA_INACTIVE && flow_.Activated() == FormAction::kStartRun)
        PostMessageW(window_, kStartRunMessage, 0, 0);
      break;
    case kStartRunMessage:
      StartRun();
      return 0;
    case kRunUpdateMessage:
      TakeUpdates();
      return 0;
    case kAskedToEndMessage:
      Do(flow_.EndAsked());
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wParam));
      return 0;
    case WM_NOTIFY:
      if (rejected_) rejected_->HandleNotify(*reinterpret_cast<const NMHDR*>(lParam));
      break;
    case WM_SIZE:
      PlaceRejected();
      return 0;
    case WM_GETMINMAXINFO:
      if (minimumWidth_ > 0) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {minimumWidth_, minimumHeight_};
      }
      return 0;
    case WM_CLOSE:
      // During the run, the run is asked to stop before it commits, and the
      // window goes once it has.
      Do(flow_.CloseAsked());
      return 0;
    case WM_ENDSESSION:
      // Windows ends the program once this returns: the run is asked to stop,
      // and is waited for.
      if (wParam != FALSE && flow_.State() == FormState::kRunning) {
        AskToEnd(kTerminate);
        if (run_.joinable()) run_.join();
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(flow_.ExitCode());
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void ImportForm::Command(int id) {
  if (id == kButtonId) Do(flow_.ButtonPressed());
  if (id == IDOK || id == IDCANCEL) Do(flow_.KeyPressed(id == IDOK ? FormKey::kEnter : FormKey::kEscape));
  if (rejected_) rejected_->HandleCommand(id);
}

void ImportForm::Do(FormAction action, const std::string& message) {
  switch (action) {
    case FormAction::kNothing:
    case FormAction::kStartRun:  // posted, and started from the message loop
      break;
    case FormAction::kShowSummary:
      ShowSummary();
      break;
    case FormAction::kShowFailure:
      ShowFailure(message);
      break;
    case FormAction::kEnd:
      End();
      break;
    case FormAction::kAskRunToStop:
      AskToEnd(kTerminate);
      break;
  }
}

void ImportForm::StartRun() {
  // The job and the mailbox live as long as the form, whose destructor waits
  // for the thread; the job's own data is the job's.
  HoldEndWhileWorking(true);
  run_ = std::thread([this] {
    PerformRun(job_, *mailbox_);
    HoldEndWhileWorking(false);
  });
}

void ImportForm::TakeUpdates() {
  for (const RunUpdate& update : mailbox_->Take()) Apply(update);
}

void ImportForm::Apply(const RunUpdate& update) {
  switch (update.kind) {
    case RunUpdate::Kind::Started:
      flow_.RunStarted();
      ShowStatus();
      break;
    case RunUpdate::Kind::Progress:
      ShowProgress(update.done, update.total);
      break;
    case RunUpdate::Kind::Checked:
      if (update.summary) flow_.DocumentsChecked(*update.summary);
      break;
    case RunUpdate::Kind::Finished:
      Do(flow_.RunFinished());
      break;
    case RunUpdate::Kind::Failed:
      Do(flow_.RunFailed(), update.message);
      break;
  }
}

void ImportForm::ShowStatus() {
  SetText(status_, flow_.StatusText());
  EnableWindow(button_, flow_.ButtonEnabled() ? TRUE : FALSE);
}

void ImportForm::ShowProgress(int done, int total) {
  const int position = total > 0 ? std::clamp(done, 0, total) * kFormProgressRange / total : 0;
  SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  ShowWindow(progress_, SW_SHOWNA);
}

void ImportForm::ShowSummary() {
  ShowStatus();
  SetFocus(button_);
  const std::optional<RunSummary>& summary = flow_.Summary();
  if (!summary) return;
  SetText(summaryText_, SummaryText(*summary));
  ShowWindow(summaryText_, SW_SHOWNA);
  if (flow_.ShowsRejected()) ShowRejected(*summary);
}

void ImportForm::ShowRejected(const RunSummary& summary) {
  // Grows to the large form, the run's progress no longer shown; from now on
  // the window may be resized, never below this size.
  rejected_ = std::make_unique<RejectedList>(window_, summary, font_);
  ShowWindow(progress_, SW_HIDE);
  // From now on an ordinary window: minimisable, and not above the others.
  if (!flow_.StaysOnTop()) SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const FormSize smallest = layout_.RejectedSmallestClient();
  SetClientSize(smallest.width, smallest.height, true);
  RECT frame;
  GetWindowRect(window_, &frame);
  minimumWidth_ = frame.right - frame.left;
  minimumHeight_ = frame.bottom - frame.top;
  // Then the size and place the user gave it last time, where they fit.
  if (const auto remembered = RememberedPlacement()) {
    const RECT placed = PlacementOnScreen(*remembered, frame);
    SetWindowPos(window_, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  PlaceRejected();
}

void ImportForm::PlaceRejected() const {
  if (!rejected_) return;
  RECT client;
  GetClientRect(window_, &client);
  const RejectedFormBoxes boxes = layout_.Rejected({client.right, client.bottom});
  Place(summaryText_, boxes.summary);
  Place(button_, boxes.button);
  rejected_->Place(boxes.table, boxes.copy, boxes.save);
  InvalidateRect(window_, nullptr, TRUE);
}

void ImportForm::ShowFailure(const std::string& message) {
  // From now on the close box and the button end the program with code 1;
  // the window says that the run failed, and keeps the error readable under
  // the status once the box is closed.
  const std::string error = ErrorText(message);
  ShowStatus();
  ShowWindow(progress_, SW_HIDE);
  ShowError(error);
  SetFocus(button_);
  ShowErrorBox(window_, error);
}

void ImportForm::ShowError(const std::string& error) {
  SetText(summaryText_, error);
  const RECT text = ChildRect(summaryText_, window_);
  const RECT button = ChildRect(button_, window_);
  const int width = text.right - text.left;
  const int needed = WrappedHeight(summaryText_, font_, error, width);
  MoveWindow(summaryText_, text.left, text.top, width, std::max<int>(needed, text.bottom - text.top), TRUE);
  ShowWindow(summaryText_, SW_SHOWNA);
  const int grow = layout_.ErrorGrowth(needed);
  if (grow == 0) return;
  // A longer text moves the button down and the window grows to match.
  MoveWindow(button_, button.left, button.top + grow, button.right - button.left, button.bottom - button.top, TRUE);
  RECT client;
  GetClientRect(window_, &client);
  SetClientSize(client.right, client.bottom + grow, false);
}

void ImportForm::SetClientSize(int width, int height, bool resizable) {
  // The window keeps its centre.
  const DWORD style = resizable ? kResizableStyle : kFixedStyle;
  if (resizable) SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(style | WS_VISIBLE));
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, style, FALSE, kExtendedStyle);
  RECT now;
  GetWindowRect(window_, &now);
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  const int left = (now.left + now.right - frameWidth) / 2;
  const int top = (now.top + now.bottom - frameHeight) / 2;
  SetWindowPos(window_, nullptr, left, std::max(0, static_cast<int>(top)), frameWidth, frameHeight,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ImportForm::End() {
  if (rejected_) RememberPlacement(NormalFrame());
  DestroyWindow(window_);
}

RECT ImportForm::NormalFrame() const {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  RECT frame;
  GetWindowRect(window_, &frame);
  if ((IsZoomed(window_) || IsIconic(window_)) && GetWindowPlacement(window_, &placement))
    return placement.rcNormalPosition;
  return frame;
}

}  // namespace paytrans
