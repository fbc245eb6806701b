#pragma once

#include <array>
#include <memory>

#include "exchange/exchange_tables.h"
#include "firebird/fb_connection.h"
#include "startup/settings.h"

namespace paytrans {

// Everything a start of the program opens: the exchange tables of the
// folder the settings name and the connection to the target database.
class ExchangeAndTarget {
 public:
  // The target tables the program reads or writes.
  static constexpr std::array<const char*, 14> kTargetTables = {
      "FACIALFINCAPTION",
      "FACIALFINDETAIL",
      "ORGANIZATION",
      "ORGACCOUNT",
      "FACIALACCCLS",
      "KCSR",
      "KESR",
      "KFSR",
      "KVR",
      "KVSR",
      "OPERATIONTYPECLS",
      "BUHPAYMENTCLS",
      "FUINTCONST",
      "PAYTYPECLS",
  };

  // Looks at the exchange folder (see CheckExchangeFolder), connects to the
  // target database (waiting at most the settings' connectTimeout for a
  // server), then takes the exchange folder's lock (a second paytrans on
  // the same folder is refused) and gives it to the exchange tables, locks
  // both exchange files, finishes or drops a run that was interrupted there
  // (see RunJournal::Recover), and reads both tables while it checks that
  // every table of kTargetTables exists and, but with history = folder, that
  // the database is prepared for paytrans (see CheckProgramObjects): an
  // unprepared one is refused. Throws
  // Failure with the file's problem or the database's own message. Apart
  // from finishing an interrupted run, reads no target row and changes no
  // byte of either exchange file.
  static std::unique_ptr<ExchangeAndTarget> Create(const Settings& settings);

  // Connects to the target database of `settings` and checks that every
  // table of kTargetTables exists, as Create does; the exchange folder is
  // not looked at. Throws Failure with the message for the user (see
  // ExplainedConnectionFailure) or the engine's.
  static std::unique_ptr<FbConnection> CheckedTarget(const Settings& settings);

  FbConnection& Target() { return *target_; }
  ExchangeTables& Exchange() { return exchange_; }
  const Settings& Config() const { return settings_; }

 private:
  ExchangeAndTarget(Settings settings, ExchangeTables exchange, std::unique_ptr<FbConnection> target);

  Settings settings_;
  ExchangeTables exchange_;
  std::unique_ptr<FbConnection> target_;
};

}  // namespace paytrans
