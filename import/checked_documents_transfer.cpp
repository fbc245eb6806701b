/*
 * Checks the detail rows in steps and feeds the writer between them. After each step DocumentLines
 * names the headers that have become whole, and DocumentSender appends those headers and then the
 * matching lines. The sender holds back the first Failure of the transfer and returns it in the
 * result, while a Failure of the checks leaves at once.
 */
#include "import/checked_documents_transfer.h"

#include <numeric>
#include <optional>

#include "base/failure.h"
#include "import/document_lines.h"
#include "import/transfer_headers.h"
#include "import/transfer_lines.h"
#include "import/validate_lines.h"

namespace paytrans {

namespace {

// Gives the writer the rows of whole documents, until the first failure.
class DocumentSender {
 public:
  DocumentSender(ExchangeTables& exchange, TargetWriter& writer, const RunContext& context,
                 const RegionalSettings& regional)
      : headers_(exchange.Caption(), writer, context, regional),
        lines_(exchange.Detail(), exchange.Caption(), writer, context, regional) {}

  // Appends the headers in `headerRows`, then the lines in `lineRows`; after
  // a failure, nothing.
  void Send(const std::vector<std::size_t>& headerRows, const std::vector<std::size_t>& lineRows) {
    // After a failure every later call does nothing, so the loop below can go on checking without
    // asking.
    if (failure_) return;
    try {
      for (const std::size_t row : headerRows) headers_.Append(row);
      for (const std::size_t row : lineRows) lines_.Append(row);
    } catch (const Failure&) {
      // Keeps the exception alive beyond this handler, with its own type, for the caller to
      // rethrow.
      failure_ = std::current_exception();
    }
  }

  CheckedTransfer Result() const { return {headers_.Appended(), lines_.Appended(), failure_}; }

 private:
  HeaderTransfer headers_;
  LineTransfer lines_;
  std::exception_ptr failure_;
};

std::vector<std::size_t> AllRows(std::size_t count) {
  std::vector<std::size_t> rows(count);
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  return rows;
}

}  // namespace

CheckedTransfer CheckLinesAndTransfer(ExchangeTables& exchange, ReferenceChecks& checks, const RunContext& context,
                                      const std::map<std::size_t, std::int64_t>& followers, TargetWriter& writer,
                                      const RegionalSettings& regional, const std::function<void()>& betweenSteps) {
  CaptionTable& caption = exchange.Caption();
  DetailTable& detail = exchange.Detail();
  DocumentSender sender(exchange, writer, context, regional);
  std::optional<DocumentLines> documents = DocumentLines::Find(caption, detail, context, followers);
  // Here the checks run over all rows in one go and betweenSteps is not called.
  if (!documents) {
    ValidateLines(detail, caption, checks, context, followers);
    sender.Send(AllRows(caption.RowCount()), AllRows(detail.RowCount()));
    return sender.Result();
  }
  std::size_t begin = 0;
  // The body runs once even when there are no detail rows, so the headers are still asked for.
  // With 5000 rows the steps are 0 to 4096 and 4096 to 5000, the end being exclusive.
  do {
    const std::size_t end = std::min(begin + kLinesPerStep, detail.RowCount());
    ValidateLines(detail, caption, checks, context, followers, begin, end);
    const std::vector<std::size_t> headers = documents->HeadersWholeBefore(end);
    sender.Send(headers, documents->LinesOf(headers, begin, end));
    betweenSteps();
    begin = end;
  } while (begin < detail.RowCount());
  return sender.Result();
}

}  // namespace paytrans
