/*
 * Collects the month and digest of each header rejected as imported and hands them to the target
 * together, in one call.
 */
#include "app/allow_again.h"

#include "import/duplicate_documents.h"
#include "startup/exchange_and_target.h"
#include "target_database/document_history.h"

namespace paytrans {

std::size_t AllowDocumentsAgain(const Settings& settings) {
  const std::unique_ptr<ExchangeAndTarget> opened = ExchangeAndTarget::Create(settings);
  std::vector<std::pair<int, std::string>> digests;
  for (const DigestedHeader& header : HeadersRejectedAsImported(opened->Exchange()))
    digests.emplace_back(header.month, header.digest);
  // With no such header the target gets no call and the result is 0.
  if (!digests.empty()) RecordAllowances(opened->Target(), digests);
  return digests.size();
}

}  // namespace paytrans
