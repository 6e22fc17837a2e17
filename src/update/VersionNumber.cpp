/*
 * Turns dotted version text into a list of whole numbers and orders two such lists number by
 * number, so the running program's version can be compared with another.
 */
#include "update/VersionNumber.h"

#include "update/VersionFile.h"

#include <algorithm>

namespace veltrane::update {
namespace {

constexpr qsizetype MaxParts = 4;
// Nine digits give at most 999999999, below the int limit of 2147483647, so the sum in `parse`
// cannot overflow.
constexpr qsizetype MaxDigits = 9;

} // namespace

std::optional<VersionNumber> VersionNumber::parse(QStringView text)
{
    QList<int> parts;
    for (const QStringView part : text.split(u'.')) {
        // Empty text splits into one empty part and is refused here, as is a fifth part.
        if (part.isEmpty() || part.size() > MaxDigits || parts.size() == MaxParts)
            return std::nullopt;
        int value = 0;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        parts.append(value);
    }
    return VersionNumber(std::move(parts));
}

std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b)
{
    const qsizetype count = std::max(a.m_parts.size(), b.m_parts.size());
    for (qsizetype i = 0; i < count; ++i) {
        // `value` gives 0 past the end, so 1.8 against 1.8.0 compares 0 with 0.
        const std::strong_ordering order = a.m_parts.value(i) <=> b.m_parts.value(i);
        if (order != std::strong_ordering::equal)
            return order;
    }
    return std::strong_ordering::equal;
}

VersionNumber runningVersion()
{
    static const VersionNumber version = *VersionNumber::parse(QStringView(ProgramVersion));
    return version;
}

} // namespace veltrane::update
