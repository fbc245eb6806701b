#include "target_database/target_writer.h"

#include <cstring>
#include <optional>

#include "base/crash_point.h"
#include "base/failure.h"
#include "target_database/insert_text.h"

namespace paytrans {

namespace {

constexpr const char* kTooFewColumns = PAYTRANS_TEXT("%1 has %2 columns, but a row needs %3.");

// Beyond this many statements for one table, rows of yet another shape go
// through the statement that takes every value as a parameter.
constexpr std::size_t kMaxShapes = 16;

// Below the engine's limits on a statement's text and on its parameters'
// message (64 KB each).
constexpr std::size_t kMaxBlockText = 60000;
constexpr std::size_t kMaxBlockMessage = 60000;

// The bytes of one value, null indicator aside.
std::size_t DataBytes(const FbField& field) {
  return field.type == SQL_VARYING ? field.length + sizeof(std::uint16_t) : field.length;
}

}  // namespace

TargetWriter::TargetWriter(FbConnection& connection, AppendForm form)
    : connection_(connection),
      form_(form),
      transaction_(connection, TransactionKind::kWriteNoWait),
      transactionNumber_(transaction_.Number()),
      given_(kKeptRows),
      queue_([] { CrashPoint(CrashAt::kAppended); }) {}

void TargetWriter::AppendRecord(const std::string& table, std::vector<Value> values, RowOrigin origin) {
  try {
    Append(table, std::move(values), std::move(origin));
  } catch (const RowRefused& refusal) {
    ThrowRefusal(refusal);
  }
}

void TargetWriter::Append(const std::string& table, std::vector<Value> values, RowOrigin origin) {
  TableInserts* inserts = nullptr;
  FbStatement* statement = nullptr;
  std::vector<unsigned char> message;
  std::string& shape = shape_;
  shape.assign(values.size(), kShapeParameter);
  try {
    inserts = &Inserts(table, values.size());
    ShapeOf(inserts->everyValue->Params(), values, shape);
    if (inserts->block) {
      statement = inserts->everyValue.get();
    } else {
      statement = &StatementFor(table, *inserts, shape);
      if (statement != inserts->everyValue.get())
        KeepParameters(values, shape);
      else
        shape.assign(shape.size(), kShapeParameter);
    }
    message = queue_.SpareMessage();
    statement->EncodeParams(values, message);
  } catch (const FieldFailure& refused) {
    Finish();  // a refusal of an earlier row came first
    if (statement && statement == inserts->everyValue.get()) shape.assign(shape.size(), kShapeParameter);
    const std::size_t column = ColumnOfParameter(shape, refused.Position());
    throw Failure(
        RowRefusal(table, origin, TargetColumn{column, inserts->names.at(column)}, refused.Reason(), refused.Kind()));
  } catch (const Failure&) {
    Finish();
    throw;
  }
  const std::size_t tag = given_.Add(inserts->table, inserts->names, std::move(origin));
  if (inserts->block) {
    AppendToBlock(*inserts, std::move(message), tag, shape);
    return;
  }
  FlushBlock();
  queue_.Push(*statement, std::move(message), tag);
}

void TargetWriter::ThrowRefusal(const RowRefused& refusal) const { throw given_.Blame(refusal); }

void TargetWriter::AppendToBlock(TableInserts& inserts, std::vector<unsigned char> message, std::size_t tag,
                                 std::string shape) {
  queue_.ThrowEarlierFailure();
  if (pendingInserts_ != &inserts) {
    FlushBlock();
    pendingInserts_ = &inserts;
  }
  pendingRows_.push_back(StatementQueue::Encoded{inserts.everyValue.get(), std::move(message), tag});
  pendingShapes_.push_back(std::move(shape));
  if (pendingRows_.size() < inserts.rowsPerBlock) return;
  std::vector<StatementQueue::Encoded> rows = std::move(pendingRows_);
  const std::string merged = MergedShape(pendingShapes_);
  pendingRows_.clear();
  pendingShapes_.clear();
  pendingInserts_ = nullptr;
  FbStatement& block = BlockFor(inserts, merged);
  // The rows' messages were encoded for `everyValue`; each parameter of the
  // block has the description of its column there, so the bytes move as
  // they are.
  const bool everyColumn = &block == inserts.block.get();
  std::vector<unsigned char> all = queue_.SpareMessage();
  all.resize(block.MessageLength());
  std::size_t to = 0;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < merged.size(); ++c) {
      if (!everyColumn && merged[c] != kShapeParameter) continue;
      const FbField& from = inserts.everyValue->Param(c);
      const FbField& into = block.Param(to++);
      std::memcpy(all.data() + into.offset, row.message.data() + from.offset, DataBytes(from));
      std::memcpy(all.data() + into.nullOffset, row.message.data() + from.nullOffset, sizeof(std::int16_t));
    }
  }
  queue_.PushSeveral(block, std::move(all), std::move(rows));
}

// The block whose rows take the literals of `shape`; the block of every value
// as a parameter when the engine does not take it, or when the table has
// blocks for kMaxShapes shapes already.
FbStatement& TargetWriter::BlockFor(TableInserts& inserts, const std::string& shape) {
  if (shape.find_first_not_of(kShapeParameter) == std::string::npos) return *inserts.block;
  const auto found = inserts.blockByShape.find(shape);
  if (found != inserts.blockByShape.end()) return found->second ? *found->second : *inserts.block;
  if (inserts.blockByShape.size() >= kMaxShapes) return *inserts.block;
  std::unique_ptr<FbStatement>& block = inserts.blockByShape[shape];
  const FbStatement& everyValue = *inserts.everyValue;
  const std::string text = BlockText(inserts.table, inserts.columns, everyValue.Params(), inserts.rowsPerBlock, shape);
  std::vector<std::size_t> parameterColumns;
  for (std::size_t c = 0; c < shape.size(); ++c)
    if (shape[c] == kShapeParameter) parameterColumns.push_back(c);
  if (text.empty()) return *inserts.block;
  try {
    block = std::make_unique<FbStatement>(connection_, transaction_, text);
  } catch (const Failure&) {
    return *inserts.block;
  }
  bool same = block->ParamCount() == inserts.rowsPerBlock * parameterColumns.size();
  for (std::size_t i = 0; same && i < block->ParamCount(); ++i)
    same = SameDescription(block->Param(i), everyValue.Param(parameterColumns[i % parameterColumns.size()]));
  if (!same) block.reset();
  return block ? *block : *inserts.block;
}

// Too few rows for a block go one a statement.
void TargetWriter::FlushBlock() {
  std::vector<StatementQueue::Encoded> rows = std::move(pendingRows_);
  pendingRows_.clear();
  pendingShapes_.clear();
  pendingInserts_ = nullptr;
  for (auto& row : rows) queue_.Push(*row.statement, std::move(row.message), row.tag);
}

void TargetWriter::Finish() {
  try {
    FlushBlock();
    queue_.Drain();
  } catch (const RowRefused& refusal) {
    ThrowRefusal(refusal);
  }
}

bool TargetWriter::UsesBlocks() {
  if (form_ == AppendForm::kAsFastest) {
    // The engine names no network protocol for an attachment in its own
    // process.
    FbStatement protocol(connection_, transaction_,
                         "SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') FROM RDB$DATABASE");
    const auto row = protocol.FetchFirst({});
    form_ = row && !row->at(0).IsNull() ? AppendForm::kBlocks : AppendForm::kOneRowAStatement;
  }
  return form_ == AppendForm::kBlocks;
}

// A table whose columns a block cannot declare, or a block the engine does
// not take, leaves the table's rows to one INSERT each.
void TargetWriter::PrepareBlock(const std::string& table, TableInserts& inserts) {
  const FbStatement& everyValue = *inserts.everyValue;
  std::size_t rows = kRowsPerBlock;
  std::string text;
  for (; rows > 1; --rows) {
    if (rows * everyValue.MessageLength() > kMaxBlockMessage) continue;
    text = BlockText(table, inserts.columns, everyValue.Params(), rows,
                     std::string(inserts.columns.size(), kShapeParameter));
    if (text.empty()) return;
    if (text.size() <= kMaxBlockText) break;
  }
  if (rows <= 1) return;
  std::unique_ptr<FbStatement> block;
  try {
    block = std::make_unique<FbStatement>(connection_, transaction_, text);
  } catch (const Failure&) {
    return;
  }
  const std::size_t width = everyValue.ParamCount();
  if (block->ParamCount() != rows * width || block->MessageLength() > kMaxBlockMessage) return;
  for (std::size_t i = 0; i < block->ParamCount(); ++i)
    if (!SameDescription(block->Param(i), everyValue.Param(i % width))) return;
  inserts.block = std::move(block);
  inserts.rowsPerBlock = rows;
}

void TargetWriter::Commit() {
  Finish();
  transaction_.Commit();
}

std::vector<std::string> TargetWriter::ColumnNames(const std::string& table) {
  FbStatement columns(connection_, transaction_,
                      "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                      "ORDER BY RDB$FIELD_POSITION");
  std::vector<std::string> names;
  columns.ForEachRow({Value(table)}, [&](const std::vector<Value>& row) {
    names.push_back(row.at(0).ToText());
    return true;
  });
  return names;
}

// The inserts name their columns, so that a table with more columns than the
// row has values takes the row into its first columns, whatever they are
// called.
TargetWriter::TableInserts& TargetWriter::Inserts(const std::string& table, std::size_t valueCount) {
  // Rows come table by table: most find the inserts of the row before.
  if (lastInserts_ && lastInserts_->table == table && lastInserts_->names.size() == valueCount) return *lastInserts_;
  TableInserts& inserts = inserts_[{table, valueCount}];
  if (inserts.everyValue) {
    lastInserts_ = &inserts;
    return inserts;
  }
  const std::vector<std::string> names = ColumnNames(table);
  if (names.size() < valueCount) throw Failure(Message::Of(kTooFewColumns, table, names.size(), valueCount));
  inserts.table = table;
  for (std::size_t i = 0; i < valueCount; ++i) {
    inserts.names.push_back(names[i]);
    inserts.columns.push_back(QuotedIdentifier(names[i]));
  }
  inserts.everyValue = std::make_unique<FbStatement>(
      connection_, transaction_, InsertText(table, inserts.columns, std::string(valueCount, kShapeParameter)));
  if (valueCount > 0 && UsesBlocks()) PrepareBlock(table, inserts);
  lastInserts_ = &inserts;
  return inserts;
}

FbStatement& TargetWriter::StatementFor(const std::string& table, TableInserts& inserts, const std::string& shape) {
  auto found = inserts.byShape.find(shape);
  if (found != inserts.byShape.end()) return *found->second;
  if (inserts.byShape.size() >= kMaxShapes) return *inserts.everyValue;
  auto statement = std::make_unique<FbStatement>(connection_, transaction_, InsertText(table, inserts.columns, shape));
  return *inserts.byShape.emplace(shape, std::move(statement)).first->second;
}

}  // namespace paytrans
