/*
 * Reads a cell through the exchange table; a failure gets the document's number added to its
 * message and keeps its kind.
 */
#include "import/document_cells.h"

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kOfDocument = PAYTRANS_TEXT("%1 (document number %2)");

}  // namespace

Value DocumentCells::Get(std::size_t column) const {
  try {
    return table_.Get(row_, column);
  } catch (const Failure& failure) {
    if (docNumber_.empty()) throw;
    throw Failure(Message::Of(kOfDocument, failure.Text(), docNumber_), failure.Kind());
  }
}

}  // namespace paytrans
