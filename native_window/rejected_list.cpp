/*
 * Shows a run's rejected documents in a list-view table with a copy and a save button, all
 * children of the window passed in. Construction creates the controls and fills the table, keeping
 * one set of cells for display and a parallel one for sorting. order_ maps each row on screen to
 * its document; sorting replaces it, and selecting, copying and saving read it, so they follow
 * what the user sees. The parent forwards its notifications, commands and shortcut keys, and calls
 * Place for the layout, which shares out the column widths from wishes measured during filling.
 */
#include "native_window/rejected_list.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/message.h"
#include "native_window/clipboard.h"
#include "native_window/error_box.h"
#include "native_window/save_dialog.h"
#include "native_window/wide_text.h"
#include "platform/user_language.h"
#include "presentation/rejected_document_order.h"
#include "presentation/rejected_documents.h"
#include "presentation/rejected_documents_csv.h"

namespace paytrans {

namespace {

constexpr const char* kCopy = PAYTRANS_TEXT("Copy");
constexpr const char* kSaveAs = PAYTRANS_TEXT("Save as CSV...");
constexpr const char* kSaveTitle = PAYTRANS_TEXT("Save rejected documents");
constexpr const char* kCsvFiles = PAYTRANS_TEXT("CSV files (*.csv)");
constexpr const char* kNoClipboard =
    PAYTRANS_TEXT("The rejected documents could not be copied: another program holds the clipboard.");
// Room beside a column's title for the margins and the sort mark.
constexpr LRESULT kTitlePadding = 28;

std::wstring Localized(const char* text) { return WideText(Message::Of(text).Localized()); }

// The control starts with no size and gets its real box from Place. For a child window the menu
// argument carries the control id, which comes back in WM_COMMAND.
HWND CreateChild(HWND parent, const wchar_t* type, const std::wstring& text, DWORD style, int id, HFONT font) {
  HWND child = CreateWindowExW(0, type, text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  return child;
}

void AddColumn(HWND list, int column, const std::string& title, ColumnKind kind) {
  std::wstring text = WideText(title);
  LVCOLUMNW item{};
  item.mask = LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
  // Amounts line up at their decimal separators (the first column is always
  // left-aligned).
  item.fmt = kind == ColumnKind::kAmount && column > 0 ? LVCFMT_RIGHT : LVCFMT_LEFT;
  // The structure wants a writable pointer, hence the local string; it outlives the call because
  // SendMessageW returns only after the list has handled the message.
  item.pszText = text.data();
  item.iSubItem = column;
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
}

void SetCell(HWND list, int row, int column, const std::string& value) {
  std::wstring text = WideText(value);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = text.data();
  // Column 0 inserts the row and the other columns fill in a row that already exists, so a row's
  // cells must be set from column 0 upwards.
  const UINT message = column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW;
  SendMessageW(list, message, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// What a column wishes: as wide as its widest cell or its title, whichever
// is wider, and never narrower than its title.
ColumnWish WishOf(HWND list, int column, const std::string& title, bool longText) {
  // Autosizing measures the cells present now, so the rows must already be in the list. With cells
  // 90 wide and a title of 70, the title needs 70 + 28 = 98, and the wish is 98 with a minimum of
  // 98; with cells 150 wide it is 150 with a minimum of 98.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), LVSCW_AUTOSIZE);
  const auto cells = SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0);
  const std::wstring text = WideText(title);
  const auto titleWidth =
      SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())) + kTitlePadding;
  return {static_cast<int>(std::max(cells, titleWidth)), static_cast<int>(titleWidth), longText};
}

}  // namespace

RejectedList::RejectedList(HWND parent, const RunSummary& summary, HFONT font)
    : parent_(parent),
      summary_(summary),
      numbers_(UserLanguageIsRussian() ? RussianNumbers() : EnglishNumbers()),
      list_(CreateChild(parent, WC_LISTVIEWW, L"", WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, kListId, font)),
      copy_(CreateChild(parent, WC_BUTTONW, Localized(kCopy), BS_PUSHBUTTON, kCopyId, font)),
      save_(CreateChild(parent, WC_BUTTONW, Localized(kSaveAs), BS_PUSHBUTTON, kSaveId, font)) {
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  Fill();
}

void RejectedList::Fill() {
  const RejectedDocumentRow titles = RejectedDocumentTitles();
  kinds_ = RejectedDocumentColumnKinds();
  for (std::size_t column = 0; column < titles.size(); ++column)
    AddColumn(list_, static_cast<int>(column), titles[column], kinds_[column]);
  // Both sets must list the documents in the same sequence: SortBy computes row indexes from
  // held_, and ShowRows uses them to pick from shown_, whose numbers are formatted for reading.
  held_ = RejectedDocumentRows(summary_);
  shown_ = RejectedDocumentRows(summary_, numbers_, DigitGrouping::kGrouped);
  std::vector<std::size_t> runOrder(shown_.size());
  for (std::size_t row = 0; row < runOrder.size(); ++row) runOrder[row] = row;
  ShowRows(runOrder);
  // Measured after ShowRows, since WishOf needs the cells. The wishes are appended, so Fill must
  // run only once per list.
  const std::vector<bool> longColumns = RejectedDocumentLongColumns();
  for (std::size_t column = 0; column < titles.size(); ++column)
    wishes_.push_back(WishOf(list_, static_cast<int>(column), titles[column], longColumns[column]));
}

void RejectedList::ShowRows(const std::vector<std::size_t>& order) {
  order_ = order;
  // Drawing is off while the rows are rebuilt, so the list doesn't repaint for each cell. Deleting
  // the items also drops the user's selection.
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t row = 0; row < order.size(); ++row) {
    const RejectedDocumentRow& cells = shown_[order[row]];
    for (std::size_t column = 0; column < cells.size(); ++column)
      SetCell(list_, static_cast<int>(row), static_cast<int>(column), cells[column]);
  }
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

// The notification may be cast to NMLISTVIEW only after its sender and code are checked, as other
// notifications carry other structures.
bool RejectedList::HandleNotify(const NMHDR& note) {
  if (note.hwndFrom != list_ || note.code != LVN_COLUMNCLICK) return false;
  SortBy(reinterpret_cast<const NMLISTVIEW&>(note).iSubItem);
  return true;
}

// A click on the column already sorted reverses the direction; another column starts ascending.
// Clicking 2, 2 and then 0 after a sort by column 1 gives ascending, descending, ascending.
void RejectedList::SortBy(int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= kinds_.size()) return;
  ascending_ = column == sortColumn_ ? !ascending_ : true;
  sortColumn_ = column;
  const auto index = static_cast<std::size_t>(column);
  ShowRows(RowOrder(held_, index, kinds_[index], ascending_));
  MarkSortColumn();
}

void RejectedList::MarkSortColumn() const {
  auto* header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int column = 0; column < count; ++column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    // Only the arrow bits change, so the title keeps its alignment. Each column is cleared,
    // because the previously sorted one still has its arrow.
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (column == sortColumn_) item.fmt |= ascending_ ? HDF_SORTUP : HDF_SORTDOWN;
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
  }
}

void RejectedList::Place(const FormBox& list, const FormBox& copy, const FormBox& save) const {
  // The list must have its new size before its client area is read below, or the columns would be
  // fitted to the old width.
  MoveWindow(list_, list.left, list.top, list.width, list.height, TRUE);
  MoveWindow(copy_, copy.left, copy.top, copy.width, copy.height, TRUE);
  MoveWindow(save_, save.left, save.top, save.width, save.height, TRUE);
  // The list's client area, without its borders and its vertical scroll bar.
  RECT inside;
  GetClientRect(list_, &inside);
  const std::vector<int> widths = ColumnWidths(wishes_, inside.right - inside.left);
  for (std::size_t column = 0; column < widths.size(); ++column)
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), widths[column]);
}

// The parent also passes on ids of its own, so kCopyId and kSaveId must differ from its button's
// id, IDOK and IDCANCEL.
bool RejectedList::HandleCommand(int id) {
  if (id == kCopyId) {
    CopyToClipboard();
    return true;
  }
  if (id == kSaveId) {
    AskAndSave();
    return true;
  }
  return false;
}

// Expects the caller to have checked that Ctrl is down. Letter keys have the code of their capital
// letter; true means the key is used up.
bool RejectedList::HandleShortcut(WPARAM key) {
  if (key == 'C') {
    CopyToClipboard();
    return true;
  }
  if (key == 'A') {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    // Index -1 applies the state to every row.
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    return true;
  }
  return false;
}

// Returns document indexes, not screen positions, from top to bottom. With order_ {2, 0, 1} and
// the first and last rows selected, the result is {2, 1}. The search starts at -1 to include the
// first row, and ends when the list answers -1.
std::vector<std::size_t> RejectedList::SelectedRows() const {
  std::vector<std::size_t> rows;
  auto shown = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  while (shown >= 0) {
    if (static_cast<std::size_t>(shown) < order_.size()) rows.push_back(order_[static_cast<std::size_t>(shown)]);
    shown = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(shown), LVNI_SELECTED));
  }
  return rows;
}

void RejectedList::CopyToClipboard() const {
  const std::wstring text =
      WithWindowsLineBreaks(WideText(RejectedDocumentsTabText(summary_, numbers_, RowsToCopy(order_, SelectedRows()))));
  if (!PutOnClipboard(parent_, text)) ShowWarningBox(parent_, Message::Of(kNoClipboard).Localized());
}

void RejectedList::AskAndSave() const {
  // The run's date in the name; the dialog opens in the folder this program
  // saved into last (Windows keeps it).
  SYSTEMTIME today;
  GetLocalTime(&today);
  // The date takes 10 characters and a terminator, so 16 are enough.
  char date[16];
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", static_cast<unsigned>(today.wYear),
                static_cast<unsigned>(today.wMonth), static_cast<unsigned>(today.wDay));
  const std::wstring suggested = WideText(RejectedDocumentsFileName(date, ".csv"));
  const auto file = AskCsvFileToSave(parent_, Localized(kSaveTitle), suggested, Localized(kCsvFiles));
  if (!file) return;
  // Saves in the order on screen and takes no account of the selection; an empty result means
  // success.
  const std::string error = SaveRejectedDocumentsCsv(*file, summary_, numbers_, order_);
  if (!error.empty()) ShowWarningBox(parent_, error);
}

}  // namespace paytrans
