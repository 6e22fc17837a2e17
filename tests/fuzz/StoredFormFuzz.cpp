#include "history/StoredForm.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace veltrane::history;

// The input after its first two bytes is a captured text; those two bytes choose a piece of it as
// typed into the search box. The stored form holds no double quote, reads back as the text
// whenever the text does not itself hold the quote token, and searching for any piece of the text
// finds its row.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2),
                                           static_cast<qsizetype>(size - 2));

    const NewRow row = textRow(text, QDateTime(QDate(2024, 5, 1), QTime(9, 5)));
    if (row.storedText.contains(u'"'))
        std::abort();
    if (!text.contains(QuoteToken) && fromStoredForm(row.storedText) != text)
        std::abort();

    const qsizetype from = text.isEmpty() ? 0 : data[0] % text.size();
    const QString typed = text.sliced(from, qMin<qsizetype>(data[1], text.size() - from));
    if (!row.lowerText.contains(searchTerm(typed)))
        std::abort();
    return 0;
}
