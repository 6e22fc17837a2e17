/*
 * Turns the text of the number fields into limited values in two stages. While the user types,
 * only the upper limit applies, so an unfinished entry below the range is left alone; on leaving
 * the field both ends apply. Both stages read the text through fieldValue and take their limits
 * from fieldRange.
 */
#include "rename/NumberFields.h"

#include <algorithm>
#include <limits>

namespace veltrane::rename {

namespace {

constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

FieldRange fieldRange(NumberField field)
{
    switch (field) {
    case NumberField::StartValue:
        return {0, Int32Max};
    case NumberField::Digits:
        return {1, 10};
    case NumberField::DeleteFrom:
    case NumberField::DeleteCount:
        return {1, 256};
    }
    return {0, 0};
}

qint64 fieldValue(NumberField field, QStringView text)
{
    if (text.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok) {
        return value;
    }
    // The conversion fails for overlong numbers and for other text alike. Digits alone mean an
    // overflow; "12a" reads as 0 for StartValue and as 1 for Digits.
    return allDigits(text) ? std::numeric_limits<qint64>::max() : fieldRange(field).lowest;
}

qint64 startValueLimit(qsizetype fileCount)
{
    // For 3 files the limit is 2147483645, so the last one counts as 2147483647.
    return fileCount >= 1 ? Int32Max - (fileCount - 1) : Int32Max;
}

std::optional<qint64> valueOnChange(NumberField field, QStringView text, qsizetype fileCount)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // In a delete field 300 becomes 256, while 0 stays 0.
    const qint64 value = std::min(fieldValue(field, text), fieldRange(field).highest);
    if (field == NumberField::StartValue) {
        return std::min(value, startValueLimit(fileCount));
    }
    return value;
}

LeftField valueOnLeave(NumberField field, QStringView text)
{
    if (text.isEmpty()) {
        // The number of digits stays empty (no padding) until it is edited again.
        if (field == NumberField::Digits) {
            return {QString(), false};
        }
        // StartValue becomes 1 here too, although its range begins at 0.
        return {QStringLiteral("1"), true};
    }
    const FieldRange range = fieldRange(field);
    return {QString::number(std::clamp(fieldValue(field, text), range.lowest, range.highest)),
            true};
}

} // namespace veltrane::rename
