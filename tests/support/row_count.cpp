#include "tests/support/row_count.h"

#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"

namespace paytrans::test_support {

std::int64_t CountRows(FbConnection& connection, const std::string& table) {
  FbTransaction snapshot(connection, TransactionKind::kReadSnapshot);
  FbStatement count(connection, snapshot, "SELECT COUNT(*) FROM " + table);
  return count.FetchFirst({})->at(0).Integer();
}

}  // namespace paytrans::test_support
