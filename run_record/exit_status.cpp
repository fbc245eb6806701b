#include "run_record/exit_status.h"

#include <array>
#include <cstdint>

#include "firebird/fb_api.h"

namespace paytrans {

namespace {

// The engine's codes of a connection that broke off, or a database shut
// down (from iberror.h).
constexpr std::array<std::intptr_t, 7> kConnectionLost = {
    335544721,  // isc_network_error
    335544726,  // isc_net_read_err
    335544727,  // isc_net_write_err
    335544741,  // isc_lost_db_connection
    335544648,  // isc_conn_lost
    335544528,  // isc_shutdown
    335544856,  // isc_att_shutdown
};

// The engine's codes of a row or a table another transaction holds.
constexpr std::array<std::intptr_t, 3> kLockConflict = {
    335544345,  // isc_lock_conflict
    335544336,  // isc_deadlock
    335544510,  // isc_lock_timeout
};

bool HasAny(const DatabaseFailure& failure, const auto& codes) {
  for (const std::intptr_t code : codes)
    if (failure.Has(code)) return true;
  return false;
}

}  // namespace

FailureKind FailureKindOf(const std::exception_ptr& escaped) {
  try {
    std::rethrow_exception(escaped);
  } catch (const DatabaseFailure& failure) {
    if (failure.Kind() != FailureKind::kOther) return failure.Kind();
    if (HasAny(failure, kConnectionLost)) return FailureKind::kUnreachable;
    if (HasAny(failure, kLockConflict)) return FailureKind::kBusy;
    return FailureKind::kOther;
  } catch (const Failure& failure) {
    return failure.Kind();
  } catch (...) {
    return FailureKind::kOther;
  }
}

int ExitCodeOf(FailureKind kind) {
  switch (kind) {
    case FailureKind::kBusy:
    case FailureKind::kUnreachable:
    case FailureKind::kAfterCommit:
      return kExitTryLater;
    case FailureKind::kOther:
    case FailureKind::kNotANumber:
    case FailureKind::kSettings:
      break;
  }
  return kExitNeedsPerson;
}

const char* FailureKindName(FailureKind kind) {
  switch (kind) {
    case FailureKind::kBusy:
      return "busy";
    case FailureKind::kUnreachable:
      return "unreachable";
    case FailureKind::kAfterCommit:
      return "after commit";
    case FailureKind::kSettings:
      return "settings";
    case FailureKind::kOther:
    case FailureKind::kNotANumber:
      break;
  }
  return "other";
}

}  // namespace paytrans
