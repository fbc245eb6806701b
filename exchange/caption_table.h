#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "exchange/exchange_columns.h"
#include "exchange/exchange_table.h"

namespace paytrans {

// What lines that name a header find.
enum class HeaderState {
  kValid,     // it goes over (or an earlier run took it)
  kRejected,  // it stays with its error
  kMissing,   // no header has that ID: the lines are orphans
};

// caption.DBF, the document headers, with a lookup of headers by ID that
// stays true as IDs change and rows are deleted. Rows marked deleted are
// never seen by the lookups.
class CaptionTable : public ExchangeTable {
 public:
  // Takes the opened table; throws Failure when a needed field is missing.
  explicit CaptionTable(DbfTable table);

  const CaptionColumns& Columns() const { return columns_; }

  // Writes a header's ID. Every ID change goes through here, not through
  // Set.
  void SetId(std::size_t row, const Value& id);

  // Marks a header deleted. Every delete goes through here.
  void Delete(std::size_t row);

  // Whether the row's ERROR reads as empty (blanks only count as empty).
  bool ErrorIsEmpty(std::size_t row) const;

  // For the first live header in table order whose ID equals `headerId`
  // exactly: writes `errorText` into its ERROR when that is empty (cut to
  // the field's width, see WriteErrorText), and otherwise keeps the text it
  // has. Does nothing when no header has the ID.
  void MarkHeaderError(const std::string& errorText, double headerId);

  // For the first live header in table order whose ID equals `headerId`:
  // kValid when its ERROR is empty, kRejected when it holds text; kMissing
  // when no header has that ID, but kValid for an ID given to
  // AddImportedHeader.
  HeaderState HeaderStateOf(double headerId);

  // Takes `targetId`, the target ID of a header an earlier run imported, as
  // a valid header that is no longer in the table: lines that name it go to
  // the target under it (see LinesThatFollow).
  void AddImportedHeader(double targetId) { importedHeaders_.insert(targetId); }

  // The first live row in table order whose ID equals `headerId`, if any.
  std::optional<std::size_t> FindHeader(double headerId);

 private:
  void RebuildIndex();

  CaptionColumns columns_;
  std::unordered_map<double, std::size_t> firstRowById_;
  std::unordered_set<double> importedHeaders_;
  bool indexValid_ = false;
};

}  // namespace paytrans
