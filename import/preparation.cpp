#include "import/preparation.h"

#include "base/failure.h"
#include "import/id_offsets.h"

namespace paytrans {

namespace {

constexpr const char* kNoRowNamed = PAYTRANS_TEXT("%1: %2 has no row named \"%3\"");
constexpr const char* kIdOfRowNamed = PAYTRANS_TEXT("%1: the ID of the row \"%3\" in %2");

// The looked-up ID as a whole number; a row that is not there gives Null,
// which does not convert: Failure ("Invalid variant type conversion"),
// followed by the table and the name.
std::int64_t RequiredId(TargetReader& target, const char* table, const char* name) {
  const std::optional<Value> id = target.FirstIdByName(table, name);
  const Message conversion = Message::Of(kInvalidVariantConversion);
  if (!id) throw Failure(Message::Of(kNoRowNamed, conversion, table, name));
  try {
    return id->ToInteger();
  } catch (const Failure&) {
    throw Failure(Message::Of(kIdOfRowNamed, conversion, table, name));
  }
}

std::int64_t OptionalId(TargetReader& target, const char* table, const char* name) {
  const std::optional<Value> id = target.FirstIdByName(table, name);
  if (!id) return 0;
  try {
    return id->ToInteger();
  } catch (const Failure&) {
    throw Failure(Message::Of(kIdOfRowNamed, Message::Of(kInvalidVariantConversion), table, name));
  }
}

void ResolveReferenceIds(TargetReader& target, RunContext& context) {
  context.payTypeElectronic = static_cast<std::uint8_t>(OptionalId(target, "PAYTYPECLS", "электронно"));
  context.opTypePaymentOrder = static_cast<std::uint8_t>(RequiredId(target, "OPERATIONTYPECLS", "Платежное поручение"));
  context.opTypeCheque = static_cast<std::uint8_t>(RequiredId(target, "OPERATIONTYPECLS", "Чек"));
  context.buhPaymentCurrent =
      static_cast<std::uint16_t>(OptionalId(target, "BUHPAYMENTCLS", "Оплата с текущего счета расходов учреждений"));
}

void ResolveProgramConstants(TargetReader& target, RunContext& context) {
  double chequeFuid = 0;
  if (target.ReadProgramConstant(30, 16, chequeFuid)) {
    if (const auto account = target.AccountIdByFuid(chequeFuid))
      context.chequeDestAccount = static_cast<std::uint32_t>(account->ToInteger());
  }
  if (!target.ReadProgramConstant(30, 7, context.constant7)) context.constant7 = 0;
}

void ComputeIdOffsets(TargetReader& target, RunContext& context) {
  context.headerIdOffset = OffsetFromHighestId("FACIALFINCAPTION", target.HighestId("FACIALFINCAPTION"));
  context.lineIdOffset = OffsetFromHighestId("FACIALFINDETAIL", target.HighestId("FACIALFINDETAIL"));
  context.headerIdOffset = RaisedOffset(context.headerIdOffset, context.lineIdOffset);
}

}  // namespace

RunContext PrepareRun(const ExchangeTables& exchange, TargetReader& target, RunEvents& events) {
  RunContext context;
  context.recordTotal = static_cast<std::int32_t>(exchange.LiveRowCount());
  // The offsets come from the run's snapshot, which the generator does not
  // change: worked out first, a target whose IDs leave no room is refused
  // before anything is written to it.
  ComputeIdOffsets(target, context);
  target.AdvanceSharedGenerator(context.recordTotal);
  events.RunStarted();
  ResolveReferenceIds(target, context);
  ResolveProgramConstants(target, context);
  return context;
}

}  // namespace paytrans
