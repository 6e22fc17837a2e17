#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace veltrane::history {

// The search matches rows whose LowerText is LIKE '%' || term || '%'. A trigram index over
// LowerText narrows that to the rows that contain every run of three or more characters between
// the term's wildcards; the LIKE then decides among those alone, so the result is the scan's.
//
// The index folds case, which only widens the candidates: LIKE ignores the case of ASCII letters
// and compares every other character exactly.

// The full-text query of the candidates for `term` (a search term as `searchTerm` makes it):
// each run of three or more characters between "%" and "_" as a phrase, all of them required.
// None when no run is that long, or when the term holds a NUL, at which LIKE stops reading its
// pattern: such a search scans every row.
std::optional<QByteArray> trigramQuery(QStringView term);

} // namespace veltrane::history
