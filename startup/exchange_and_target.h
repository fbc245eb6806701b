#pragma once

#include <array>
#include <memory>

#include "exchange/exchange_tables.h"
#include "firebird/fb_connection.h"
#include "startup/folder_lock.h"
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

  // Takes the exchange folder's lock (a second paytrans on the same folder
  // is refused), refuses exchange files a run could not replace without harm
  // (see CheckReplaceable), finishes or undoes a run that was interrupted
  // there, opens and locks both exchange tables, then connects to the target database and checks
  // that every table of kTargetTables exists. Throws Failure with the file's
  // problem or the database's own message. Apart from finishing an
  // interrupted run, reads no target row and changes no byte of either
  // exchange file.
  static std::unique_ptr<ExchangeAndTarget> Create(const Settings& settings);

  FbConnection& Target() { return *target_; }
  ExchangeTables& Exchange() { return exchange_; }
  const Settings& Config() const { return settings_; }

 private:
  ExchangeAndTarget(std::unique_ptr<FolderLock> lock, Settings settings, ExchangeTables exchange,
                    std::unique_ptr<FbConnection> tolm);

  std::unique_ptr<FolderLock> lock_;
  Settings settings_;
  ExchangeTables exchange_;
  std::unique_ptr<FbConnection> target_;
};

}  // namespace paytrans
