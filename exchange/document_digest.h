#pragma once

// A document's content digest: what tells a document sent again, under a
// new ID, from a new one. It covers the fields the producer writes, of the
// header and of its lines, as values rather than bytes: texts decoded and
// trimmed, numbers as exact decimals (1.5 in one field reads as 1.50 in
// another), day numbers as dates. It leaves out the IDs (ID, RECORDIND),
// ERROR, the deleted mark and every field a run fills in (ACCAZNA,
// DESTACCOUN, PAYTYPE, OPERATYPE and BUHPAY of the header; SOURCEFAC,
// SURCMNSTP, SURFINSUR and SURFINTYP of a line), so that a run's own work
// never changes it. The lines count in any order; a line given twice counts
// twice.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "exchange/caption_table.h"
#include "exchange/detail_table.h"

namespace paytrans {

// How a field's value is compared.
enum class DigestKind {
  kNumber,  // as an exact decimal; Null apart from 0
  kText,    // trimmed of blanks on both sides; Null as ""
  kDate,    // a day number counted from 30 December 1899, as its date
};

// One field of a document as the digest takes it.
struct DigestField {
  std::string_view name;
  DigestKind kind = DigestKind::kNumber;
  Value value;
};

// The fields of a header and of each of its lines, in any order of lines.
struct DocumentContent {
  std::vector<DigestField> header;
  std::vector<std::vector<DigestField>> lines;
};

// The digest of `document`: 64 hexadecimal digits of the SHA-256 of its
// normalised fields. Two documents get the same digest exactly when their
// headers' fields and their lines' fields, taken as a sorted list, are equal
// after normalisation. Pure.
std::string DigestOf(const DocumentContent& document);

// The producer's fields of the live header in `row` of `caption` and of the
// lines in `lineRows` of `detail`. Cells that do not read (see
// DbfTable::Get) throw Failure.
DocumentContent ContentOf(const CaptionTable& caption, std::size_t row, const DetailTable& detail,
                          const std::vector<std::size_t>& lineRows);

// The month of a day number counted from 30 December 1899 as year * 100 +
// month (202603 for any day of March 2026); nullopt for Null, a text, or a
// number that names no day of the years 1 to 9999.
std::optional<int> DocumentMonth(const Value& day);

}  // namespace paytrans
