/*
 * Starts, ends and identifies one engine transaction at a time. The object outlives the
 * transactions it holds: Commit or Rollback empties transaction_, Start fills it again with the
 * same kind, and Handle refuses to give out an empty one. Statements keep a reference to the
 * object, not to the handle.
 */
#include "firebird/fb_transaction.h"

#include "firebird/fb_connection.h"

namespace paytrans {

namespace {

constexpr const char* kAlreadyOpen = PAYTRANS_TEXT("A transaction is already open");
constexpr const char* kNoNumber = PAYTRANS_TEXT("The database did not give the transaction's number");
constexpr const char* kNoneOpen = PAYTRANS_TEXT("No transaction is open");

void AddTags(Firebird::IXpbBuilder* tpb, Firebird::ThrowStatusWrapper* status, TransactionKind kind) {
  const auto add = [&](unsigned char tag) { tpb->insertTag(status, tag); };
  switch (kind) {
    case TransactionKind::kReadSnapshot:
      add(isc_tpb_concurrency);
      add(isc_tpb_read);
      add(isc_tpb_nowait);
      return;
    case TransactionKind::kWriteNoWait:
      add(isc_tpb_read_committed);
      // With record versions a reader gets the last committed version of a row that another
      // transaction is changing, instead of a conflict.
      add(isc_tpb_rec_version);
      add(isc_tpb_write);
      add(isc_tpb_nowait);
      return;
  }
}

}  // namespace

FbTransaction::FbTransaction(FbConnection& connection, TransactionKind kind) : connection_(connection), kind_(kind) {
  Start();
}

FbTransaction::~FbTransaction() {
  if (!transaction_) return;
  try {
    transaction_->rollback(&status_);
    transaction_.Forget();
  } catch (const Firebird::FbException&) {
    // The attachment may be gone already; release drops what is left.
  }
}

void FbTransaction::Start() {
  if (transaction_) throw Failure(Message::Of(kAlreadyOpen));
  FbCall([&] {
    Firebird::IXpbBuilder* tpb =
        FbMaster()->getUtilInterface()->getXpbBuilder(&status_, Firebird::IXpbBuilder::TPB, nullptr, 0);
    // The builder is a plain pointer, so it is disposed of on both the failing and the normal
    // path.
    try {
      AddTags(tpb, &status_, kind_);
      transaction_ = FbRef<Firebird::ITransaction>(connection_.Attachment()->startTransaction(
          &status_, tpb->getBufferLength(&status_), tpb->getBuffer(&status_)));
    } catch (...) {
      tpb->dispose();
      throw;
    }
    tpb->dispose();
  });
}

void FbTransaction::Commit() {
  // Forget is reached only on success; after a failed commit the transaction stays held, and the
  // destructor rolls it back.
  FbCall([&] { Handle()->commit(&status_); });
  transaction_.Forget();
}

void FbTransaction::Rollback() {
  FbCall([&] { Handle()->rollback(&status_); });
  transaction_.Forget();
}

std::int64_t FbTransaction::Number() const {
  const unsigned char items[] = {isc_info_tra_id, isc_info_end};
  unsigned char answer[32] = {};
  // A local status, since this method is const and status_ is not mutable.
  FbStatus status;
  FbCall([&] { Handle()->getInfo(&status, sizeof items, items, sizeof answer, answer); });
  if (answer[0] != isc_info_tra_id) throw Failure(Message::Of(kNoNumber));
  // The answer is the item's tag, a two-byte length with the low byte first, then the number in
  // the same byte order. Length bytes 4, 0 followed by 0x39, 0x30, 0, 0 give 12345. More than 8
  // bytes would not fit the result.
  const unsigned length = answer[1] | (answer[2] << 8);
  if (length == 0 || length > 8 || 3 + length > sizeof answer) throw Failure(Message::Of(kNoNumber));
  std::int64_t number = 0;
  for (unsigned i = 0; i < length; ++i) number |= static_cast<std::int64_t>(answer[3 + i]) << (8 * i);
  return number;
}

Firebird::ITransaction* FbTransaction::Handle() const {
  if (!transaction_) throw Failure(Message::Of(kNoneOpen));
  return transaction_.Get();
}

}  // namespace paytrans
