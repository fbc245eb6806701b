/*
 * Prepares one SQL statement, turns values into the engine's message layout and runs it, giving
 * back rows or BLOB bytes. The constructor settles the layout: the described fields give the
 * offsets at which Bind and ReadRow work in the message buffers. Execute and ForEachRow pick a
 * cursor or a plain execute by the statement's type. Each run asks the transaction object for its
 * handle anew, so Commit followed by Start leaves the statement usable. Runs share one status and
 * one output buffer, so they must not overlap.
 */
#include "firebird/fb_statement.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "firebird/fb_connection.h"
#include "firebird/fb_transaction.h"

namespace paytrans {

namespace {

constexpr const char* kParameterCount = PAYTRANS_TEXT("The statement takes %1 parameters, %2 given");
constexpr const char* kYieldsRows = PAYTRANS_TEXT("A statement that yields rows cannot run from an encoded message");

constexpr const char* kNotABlob = PAYTRANS_TEXT("Parameter %1 is not a BLOB");
constexpr const char* kColumnNotABlob = PAYTRANS_TEXT("Column %1 is not a BLOB");

constexpr unsigned kDialect = 3;

// The most bytes one BLOB segment takes.
constexpr std::size_t kBlobSegment = 32768;

// A server sends the rows of a cursor in batches of about this many bytes of
// messages, one round trip each (20,000 rows of three short columns took 39
// sends of the client, login included).
constexpr std::size_t kFetchBatchBytes = 32768;

// Atomic because ExecuteEncoded may run on another thread; relaxed order is enough, as the count
// guards no other data.
std::atomic<std::uint64_t> roundTrips{0};

void CountRoundTrip() { roundTrips.fetch_add(1, std::memory_order_relaxed); }

// How long a text a BLOB SUB_TYPE TEXT parameter takes, in bytes: far more
// than any exchange field holds (255), few enough that a row's message stays
// small while it waits for the engine.
constexpr unsigned kTextBlobParamLength = 4096;

// The parameters as the program sends them: a text BLOB as a VARCHAR, which
// the engine turns into the BLOB itself, so that a text goes into a BLOB
// column as into any other text column.
FbRef<Firebird::IMessageMetadata> TextBlobsAsVarchar(FbRef<Firebird::IMessageMetadata> described, FbStatus& status) {
  Firebird::IMessageMetadata* metadata = described.Get();
  const unsigned count = metadata->getCount(&status);
  const auto isTextBlob = [&](unsigned i) {
    // The low bit of the type is the nullable flag, so it is masked off before comparing. Subtype
    // 1 is text; other BLOBs keep their type for ExecuteWithBlobs.
    return (metadata->getType(&status, i) & ~1u) == SQL_BLOB && metadata->getSubType(&status, i) == 1;
  };
  bool textBlobs = false;
  for (unsigned i = 0; i < count; ++i) textBlobs = textBlobs || isTextBlob(i);
  if (!textBlobs) return described;
  // Changing types moves the fields, so offsets and message length must be read from the metadata
  // built here, as the constructor does.
  FbRef<Firebird::IMetadataBuilder> builder(metadata->getBuilder(&status));
  for (unsigned i = 0; i < count; ++i) {
    if (!isTextBlob(i)) continue;
    const unsigned type = metadata->getType(&status, i);
    builder->setType(&status, i, SQL_VARYING | (type & 1u));
    builder->setSubType(&status, i, 0);
    builder->setLength(&status, i, kTextBlobParamLength);
    builder->setCharSet(&status, i, metadata->getCharSet(&status, i));
  }
  return FbRef<Firebird::IMessageMetadata>(builder->getMetadata(&status));
}

}  // namespace

std::uint64_t FbRoundTrips() { return roundTrips.load(std::memory_order_relaxed); }

FbStatement::FbStatement(FbConnection& connection, FbTransaction& transaction, const std::string& sql)
    : connection_(connection), transaction_(transaction) {
  FbCall([&] {
    // Length 0 means that the text ends at its null byte. Prefetching brings the type and field
    // descriptions along with the prepare, sparing the calls below their own trips.
    statement_ = FbRef<Firebird::IStatement>(
        connection.Attachment()->prepare(&status_, transaction.Handle(), 0, FbSqlText(sql).c_str(), kDialect,
                                         Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    const unsigned type = statement_->getType(&status_);
    yieldsCursor_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    inMetadata_ =
        TextBlobsAsVarchar(FbRef<Firebird::IMessageMetadata>(statement_->getInputMetadata(&status_)), status_);
    outMetadata_ = FbRef<Firebird::IMessageMetadata>(statement_->getOutputMetadata(&status_));
    params_ = DescribeFields(inMetadata_.Get(), &status_);
    columns_ = DescribeFields(outMetadata_.Get(), &status_);
    inBuffer_.resize(inMetadata_->getMessageLength(&status_));
    outBuffer_.resize(outMetadata_->getMessageLength(&status_));
  });
}

FbStatement::~FbStatement() {
  if (!statement_) return;
  try {
    // A successful free uses up the interface's reference, so Forget must follow it; after a
    // failure FbRef still holds the reference and releases it.
    statement_->free(&status_);
    statement_.Forget();
  } catch (const Firebird::FbException&) {
    // The attachment may be gone already; release drops what is left.
  }
}

// Touches neither status_ nor outBuffer_, which lets EncodeParams fill one message while
// ExecuteEncoded sends another. A value that does not convert leaves the message partly filled;
// the next Bind rewrites each parameter.
void FbStatement::Bind(const std::vector<Value>& params, unsigned char* message) {
  if (params.size() != params_.size()) throw Failure(Message::Of(kParameterCount, params_.size(), params.size()));
  for (std::size_t i = 0; i < params.size(); ++i) WriteField(params_[i], params[i], message);
}

void FbStatement::ReadRow(std::vector<Value>& row) const {
  row.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) row[i] = ReadField(columns_[i], outBuffer_.data());
}

void FbStatement::Execute(const std::vector<Value>& params) {
  Bind(params, inBuffer_.data());
  if (yieldsCursor_) {
    // A SELECT runs by opening its cursor; its rows are not wanted here.
    FbCall([&] {
      // OpenCursor counts its own round trip, so this branch returns before the count below.
      FbRef<Firebird::IResultSet> cursor = OpenCursor();
      cursor->close(&status_);
      cursor.Forget();
    });
    return;
  }
  CountRoundTrip();
  FbCall([&] {
    statement_->execute(&status_, transaction_.Handle(), inMetadata_.Get(), inBuffer_.data(), outMetadata_.Get(),
                        outBuffer_.data());
  });
}

void FbStatement::EncodeParams(const std::vector<Value>& params, std::vector<unsigned char>& message) {
  message.resize(inBuffer_.size());
  Bind(params, message.data());
}

void FbStatement::ExecuteEncoded(unsigned char* message) {
  if (yieldsCursor_) throw Failure(Message::Of(kYieldsRows));
  CountRoundTrip();
  FbCall([&] {
    statement_->execute(&status_, transaction_.Handle(), inMetadata_.Get(), message, outMetadata_.Get(),
                        outBuffer_.data());
  });
}

// Sends what Bind left in inBuffer_, so Bind must come first. Engine errors leave here
// unconverted, so callers run it inside FbCall.
FbRef<Firebird::IResultSet> FbStatement::OpenCursor() {
  CountRoundTrip();
  return FbRef<Firebird::IResultSet>(statement_->openCursor(&status_, transaction_.Handle(), inMetadata_.Get(),
                                                            inBuffer_.data(), outMetadata_.Get(), 0));
}

std::optional<std::vector<Value>> FbStatement::FetchFirst(const std::vector<Value>& params) {
  std::optional<std::vector<Value>> row;
  // Returning false ends the walk after one row. The row is copied because ForEachRow reuses its
  // vector for the next one.
  ForEachRow(params, [&](const std::vector<Value>& values) {
    row = values;
    return false;
  });
  return row;
}

void FbStatement::ForEachRow(const std::vector<Value>& params,
                             const std::function<bool(const std::vector<Value>&)>& visit) {
  Bind(params, inBuffer_.data());
  std::vector<Value> row;
  if (!yieldsCursor_) {
    // EXECUTE PROCEDURE and INSERT ... RETURNING give at most one row.
    CountRoundTrip();
    FbCall([&] {
      statement_->execute(&status_, transaction_.Handle(), inMetadata_.Get(), inBuffer_.data(), outMetadata_.Get(),
                          outBuffer_.data());
    });
    // Without output columns there is no row to show, so visit is not called.
    if (columns_.empty()) return;
    ReadRow(row);
    visit(row);
    return;
  }
  FbRef<Firebird::IResultSet> cursor = FbCall([&] { return OpenCursor(); });
  // Serves the round trip count only and does not steer the fetching. A 100-byte message gives 327
  // rows per batch, so trips are counted at rows 0, 327, 654 and so on. The inner max avoids a
  // division by zero; the outer one keeps a message over 32768 bytes from giving 0, by which the
  // remainder below cannot be taken.
  const std::size_t rowsPerBatch =
      std::max<std::size_t>(1, kFetchBatchBytes / std::max<std::size_t>(1, outBuffer_.size()));
  for (std::size_t rows = 0;; ++rows) {
    if (rows % rowsPerBatch == 0) CountRoundTrip();
    const int fetched = FbCall([&] { return cursor->fetchNext(&status_, outBuffer_.data()); });
    if (fetched != Firebird::IStatus::RESULT_OK) break;
    ReadRow(row);
    if (!visit(row)) break;
  }
  FbCall([&] { cursor->close(&status_); });
  cursor.Forget();
}

void FbStatement::ExecuteWithBlobs(const std::vector<Value>& params,
                                   const std::vector<std::pair<std::size_t, std::string_view>>& blobs) {
  Bind(params, inBuffer_.data());
  for (const auto& [param, blobBytes] : blobs) {
    // Text BLOB parameters are refused too, since TextBlobsAsVarchar has made them VARCHAR in
    // params_.
    if (param >= params_.size() || params_[param].type != SQL_BLOB) throw Failure(Message::Of(kNotABlob, param + 1));
    // Named again: clang before 16 lets no lambda capture a structured binding.
    const std::string_view bytes = blobBytes;
    const FbField& field = params_[param];
    ISC_QUAD id{};
    FbCall([&] {
      FbRef<Firebird::IBlob> blob(
          connection_.Attachment()->createBlob(&status_, transaction_.Handle(), &id, 0, nullptr));
      // 70,000 bytes go in as segments of 32768, 32768 and 4464. Empty bytes write no segment,
      // which gives an empty BLOB, not a NULL.
      for (std::size_t at = 0; at < bytes.size(); at += kBlobSegment) {
        const std::size_t length = std::min(kBlobSegment, bytes.size() - at);
        blob->putSegment(&status_, static_cast<unsigned>(length), bytes.data() + at);
      }
      blob->close(&status_);
      blob.Forget();
    });
    // The message carries only the BLOB's id, as set by createBlob. It overwrites what Bind put
    // there, and the null flag is cleared with it, or a parameter bound as NULL would stay NULL.
    std::memcpy(inBuffer_.data() + field.offset, &id, sizeof id);
    const std::int16_t notNull = 0;
    std::memcpy(inBuffer_.data() + field.nullOffset, &notNull, sizeof notNull);
  }
  CountRoundTrip();
  FbCall([&] {
    statement_->execute(&status_, transaction_.Handle(), inMetadata_.Get(), inBuffer_.data(), outMetadata_.Get(),
                        outBuffer_.data());
  });
}

std::optional<std::string> FbStatement::FetchFirstBlob(const std::vector<Value>& params, std::size_t column) {
  if (column >= columns_.size() || columns_[column].type != SQL_BLOB)
    throw Failure(Message::Of(kColumnNotABlob, column + 1));
  Bind(params, inBuffer_.data());
  const FbField& field = columns_[column];
  bool found = false;
  ISC_QUAD id{};
  bool isNull = true;
  FbCall([&] {
    FbRef<Firebird::IResultSet> cursor = OpenCursor();
    // The id and null flag are copied out here so that the cursor can be closed before the BLOB is
    // read; the id stays usable within the transaction.
    if (cursor->fetchNext(&status_, outBuffer_.data()) == Firebird::IStatus::RESULT_OK) {
      found = true;
      std::int16_t nullFlag = 0;
      std::memcpy(&nullFlag, outBuffer_.data() + field.nullOffset, sizeof nullFlag);
      isNull = nullFlag != 0;
      std::memcpy(&id, outBuffer_.data() + field.offset, sizeof id);
    }
    cursor->close(&status_);
    cursor.Forget();
  });
  if (!found) return std::nullopt;
  std::string bytes;
  // A NULL and an empty BLOB both give an empty string; only a missing row gives nullopt.
  if (isNull) return bytes;
  FbCall([&] {
    FbRef<Firebird::IBlob> blob(connection_.Attachment()->openBlob(&status_, transaction_.Handle(), &id, 0, nullptr));
    std::string segment(kBlobSegment, '\0');
    for (;;) {
      unsigned length = 0;
      const int result = blob->getSegment(&status_, static_cast<unsigned>(segment.size()), segment.data(), &length);
      // RESULT_SEGMENT means that the buffer filled before the segment ended; its bytes are kept
      // and the next call brings the rest.
      if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) break;
      bytes.append(segment.data(), length);
    }
    blob->close(&status_);
    blob.Forget();
  });
  return bytes;
}

}  // namespace paytrans
