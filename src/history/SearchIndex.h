#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace veltrane::history {

// The search matches rows whose LowerText is LIKE '%' || term || '%'. A trigram index over
// LowerText narrows that to candidate rows, and the LIKE then decides among those alone, so the
// result is the scan's.
//
// A row that contains a run of the term holds every trigram of the run; the candidates are the
// rows that hold them all. Each trigram is a term of its own rather than part of a phrase, so the
// index need not keep where in a row its trigrams are. Every trigram is asked for, not only
// enough to cover the run: the ones that straddle two common syllables are often the rare ones
// that leave few candidates.
//
// The index folds case, which only widens the candidates: LIKE ignores the case of ASCII letters
// and compares every other character exactly.

// The full-text query of the candidates for `term` (a search term as `searchTerm` makes it): the
// trigrams of each run of three or more characters between "%" and "_", each a term of its own,
// each once, all of them required. None when no run is that long, or when the term holds a NUL,
// at which LIKE stops reading its pattern: such a search scans every row.
std::optional<QByteArray> trigramQuery(QStringView term);

} // namespace veltrane::history
