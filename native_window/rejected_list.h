#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "import/run_summary.h"
#include "presentation/column_widths.h"
#include "presentation/import_form_layout.h"
#include "presentation/number_convention.h"
#include "presentation/rejected_documents.h"

namespace paytrans {

// The documents a run rejected, inside the import window: a report-style
// list view with a column for each of RejectedDocumentTitles and a row for
// each of RejectedDocumentRows, and below it the buttons "Copy" (the rows as
// tab-separated text on the clipboard, RejectedDocumentsTabText: the rows
// selected, all when none is, RowsToCopy) and "Save as CSV..."
// (SaveRejectedDocumentsCsv of every row into a file the user chooses),
// both in the order shown; Ctrl+C copies as "Copy" does, Ctrl+A selects
// every row.
// A click on a column's title sorts the rows by it, ascending, then
// descending (RowOrder: amounts as numbers, dates as dates), with the sort
// mark in the title. Amounts are right-aligned; the columns share the list's
// width, none narrower than its title, the recipient and the error narrowed
// when the room is short. Its controls are children of `parent`, which passes on
// their commands (HandleCommand) and notifications (HandleNotify) and gives
// them their place (Place).
class RejectedList {
 public:
  // The controls' identifiers, which the parent must not use itself.
  static constexpr int kListId = 300;
  static constexpr int kCopyId = 301;
  static constexpr int kSaveId = 302;

  // Creates the controls, filled, with `font`, at the parent's top left until
  // placed.
  RejectedList(HWND parent, const RunSummary& summary, HFONT font);

  // Puts the list and the buttons "Copy" and "Save as CSV..." into the given
  // places (client coordinates), the columns sharing the list's width
  // (ColumnWidths).
  void Place(const FormBox& list, const FormBox& copy, const FormBox& save) const;

  // Acts on a command from one of its buttons; false for any other.
  bool HandleCommand(int id);

  // Acts on Ctrl with the key `key` pressed anywhere in the parent: Ctrl+C
  // copies as "Copy" does, Ctrl+A selects every row; false for other keys.
  bool HandleShortcut(WPARAM key);

  // Acts on a notification from its list; false for any other.
  bool HandleNotify(const NMHDR& note);

 private:
  void Fill();
  void ShowRows(const std::vector<std::size_t>& order);
  void SortBy(int column);
  void MarkSortColumn() const;
  void CopyToClipboard() const;
  std::vector<std::size_t> SelectedRows() const;
  void AskAndSave() const;

  HWND parent_;
  RunSummary summary_;
  // Amounts and dates as the user's language writes them, as the messages are.
  NumberConvention numbers_;
  // The rows as the run summary holds them, which they sort by, and as
  // shown, in the run's order; the order they are shown in.
  std::vector<RejectedDocumentRow> held_;
  std::vector<RejectedDocumentRow> shown_;
  std::vector<std::size_t> order_;
  std::vector<ColumnKind> kinds_;
  std::vector<ColumnWish> wishes_;
  int sortColumn_ = -1;  // none until the user picks one
  bool ascending_ = true;
  HWND list_;
  HWND copy_;
  HWND save_;
};

}  // namespace paytrans
