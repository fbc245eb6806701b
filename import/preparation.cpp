#include "import/preparation.h"

#include "base/failure.h"
#include "import/id_offsets.h"

namespace paytrans {

namespace {

// The looked-up ID as a whole number; a row that is not there gives Null,
// which does not convert: Failure ("Invalid variant type conversion").
std::int64_t RequiredId(const std::optional<Value>& id) {
  if (!id) throw Failure(kInvalidVariantConversion);
  return id->ToInteger();
}

std::int64_t OptionalId(const std::optional<Value>& id) { return id ? id->ToInteger() : 0; }

void ResolveReferenceIds(TargetReader& target, RunContext& context) {
  context.payTypeElectronic = static_cast<std::uint8_t>(OptionalId(target.FirstIdByName("PAYTYPECLS", "электронно")));
  context.opTypePaymentOrder =
      static_cast<std::uint8_t>(RequiredId(target.FirstIdByName("OPERATIONTYPECLS", "Платежное поручение")));
  context.opTypeCheque = static_cast<std::uint8_t>(RequiredId(target.FirstIdByName("OPERATIONTYPECLS", "Чек")));
  context.buhPaymentCurrent = static_cast<std::uint16_t>(
      OptionalId(target.FirstIdByName("BUHPAYMENTCLS", "Оплата с текущего счета расходов учреждений")));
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
  context.headerIdOffset = OffsetFromHighestId(target.HighestId("FACIALFINCAPTION"));
  context.lineIdOffset = OffsetFromHighestId(target.HighestId("FACIALFINDETAIL"));
  context.headerIdOffset = RaisedOffset(context.headerIdOffset, context.lineIdOffset);
}

}  // namespace

RunContext PrepareRun(const ExchangeTables& exchange, TargetReader& target, RunEvents& events) {
  RunContext context;
  context.recordTotal = static_cast<std::int32_t>(exchange.LiveRowCount());
  target.AdvanceSharedGenerator(context.recordTotal);
  events.RunStarted();
  ResolveReferenceIds(target, context);
  ResolveProgramConstants(target, context);
  ComputeIdOffsets(target, context);
  return context;
}

}  // namespace paytrans
