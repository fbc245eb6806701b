#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dbf/dbf_table.h"
#include "demo/demo_documents.h"
#include "import/run_context.h"
#include "import/run_events.h"
#include "import/validation.h"
#include "startup/settings.h"
#include "tests/support/temp_dir.h"

namespace paytrans::test_support {

// Records what a run reports: "started", "pass 1/6", ...
class RecordedEvents : public RunEvents {
 public:
  void RunStarted() override { names.push_back("started"); }
  void PassDone(int done, int total) override {
    names.push_back("pass " + std::to_string(done) + "/" + std::to_string(total));
  }
  void DocumentsChecked(const RunSummary& checked) override {
    names.push_back("checked");
    summary = checked;
  }
  void RunFinished() override { names.push_back("finished"); }
  void RunFailed(const std::string& message) override { names.push_back("failed " + message); }
  std::vector<std::string> names;
  RunSummary summary;  // the last one reported
};

// What the preparation and both validation passes left.

// A complete setting for one import: an embedded target database made from
// the schema, the demo reference rows (unless `referenceSql` replaces them)
// and `extraSql`, and an empty exchange folder with the producer's layouts.
class ImportFixture {
 public:
  explicit ImportFixture(const std::string& extraSql = {}, const std::string* referenceSql = nullptr);

  // Appends rows to the exchange files on disk.
  void AddHeader(const demo::Fields& fields);
  void AddLine(const demo::Fields& fields);
  // Many at once, the file written once.
  void AddHeaders(const std::vector<demo::Fields>& headers);
  void AddLines(const std::vector<demo::Fields>& lines);

  // The exchange files as they are on disk now.
  DbfTable Caption() const;
  DbfTable Detail() const;
  // Their bytes, for checks that nothing changed.
  std::string ExchangeBytes() const;

  Settings MakeSettings() const;

  // Opens the exchange tables and the target as start-up does and performs
  // one run; Failure propagates.
  RunContext Run();

  // Opens the exchange tables and the target and performs only the run's
  // preparation and its validation passes, then saves both exchange files as
  // validation left them (a run goes on to transfer and clean up instead).
  Validation Validate();

  // Runs SQL on the target database.
  void Execute(const std::string& sql) const;
  // The rows a query gives on the target database.
  std::vector<std::vector<Value>> Query(const std::string& sql) const;
  // The current value of G_SHARED.
  std::int64_t Generator() const;

  TempDir dir;
  std::filesystem::path database;
  std::filesystem::path exchange;
  RecordedEvents events;
};

// The value of `field` in `row` of an exchange table, read by name.
Value FieldOf(const DbfTable& table, std::size_t row, const std::string& field);

// The live rows of a table as "FIELD=value" texts of the given fields, for
// compact comparisons: {"ID=901 ERROR=", ...}.
std::vector<std::string> RowsOf(const DbfTable& table, const std::vector<std::string>& fields);

}  // namespace paytrans::test_support
