#pragma once

// The target's memory of the documents paytrans imported into it, from any
// exchange folder, kept so that a document sent again under a new ID is
// told from a new one: PAYTRANS_DOCUMENTS holds a row for each imported
// document (the month of its date, its content digest, its ID in the
// target, the moment and the transaction of its run), written in the run's
// own transaction; PAYTRANS_ALLOWANCES holds the accountant's allowances to
// import such a document once more. The history is read by month, and only
// for the months a run has documents of.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "target_database/target_reader.h"
#include "target_database/target_writer.h"

namespace paytrans {

inline constexpr const char* kDocumentHistoryTable = "PAYTRANS_DOCUMENTS";
inline constexpr const char* kAllowancesTable = "PAYTRANS_ALLOWANCES";

// The scripts that create the history's tables with their indexes by month,
// objects of the program (see ProgramObjects).
extern const char* const kDocumentHistorySql;
extern const char* const kAllowancesSql;

// How many years of documents the history answers for by default: the
// current year and the one before.
inline constexpr int kHistoryYears = 2;

// The first month (year * 100 + month) a history of `years` years keeps in
// `currentMonth`: January of the year `years` - 1 before. Pure.
int OldestKeptMonth(int currentMonth, int years);

// An import of a document the history recorded.
struct EarlierImport {
  std::int64_t targetId = 0;  // the header's ID in FACIALFINCAPTION
  double runMoment = 0;       // the run's moment, in days from 30 December 1899
};

// What a run asks of the history of imports: the look-up the duplicate
// check uses, apart from where the answers come from.
class ImportedDocuments {
 public:
  virtual ~ImportedDocuments() = default;

  // The recorded imports of documents with `digest` dated in `month`,
  // latest first; none when the month was not read.
  virtual std::vector<EarlierImport> ImportsOf(const std::string& digest, int month) const = 0;

  // Whether an allowance to import the document with `digest`, of `month`,
  // again was given after its last import.
  virtual bool AllowedAgain(const std::string& digest, int month) const = 0;

  // Whether the target still holds the header with `targetId`.
  virtual bool StillInTarget(std::int64_t targetId) const = 0;
};

// The history as the run's snapshot shows it.
class TargetDocumentHistory : public ImportedDocuments {
 public:
  // Whether the target holds the history's tables.
  static bool IsKept(TargetReader& target);

  // Reads the imports and allowances of `months` through `target`, which
  // must outlive the history. Throws Failure with the engine's message.
  TargetDocumentHistory(TargetReader& target, const std::set<int>& months);

  std::vector<EarlierImport> ImportsOf(const std::string& digest, int month) const override;
  bool AllowedAgain(const std::string& digest, int month) const override;
  bool StillInTarget(std::int64_t targetId) const override;

  // The imports read, for the benchmark.
  std::size_t ImportsRead() const { return importsRead_; }

 private:
  TargetReader& target_;
  // By month and digest.
  std::unordered_map<std::string, std::vector<EarlierImport>> imports_;
  std::unordered_map<std::string, double> latestAllowance_;
  std::size_t importsRead_ = 0;
};

// The server's moment now, in days from 30 December 1899, as the runs and
// allowances record it.
double ServerMoment(TargetReader& target);

// Appends the history's row of a document the run imports, in the writer's
// transaction: it is kept exactly when the document is.
void RecordImport(TargetWriter& writer, int month, const std::string& digest, std::int64_t targetId, double runMoment);

// Records, in a transaction of its own that it commits, an allowance to
// import each document of `digests` (by month) once more. Throws Failure
// with the engine's message.
void RecordAllowances(FbConnection& connection, const std::vector<std::pair<int, std::string>>& digests);

}  // namespace paytrans
