#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace veltrane::rename {

// The four spin fields that feed the template step.
enum class NumberField { StartValue, Digits, DeleteFrom, DeleteCount };

struct FieldRange {
    qint64 lowest;
    qint64 highest;
};

// The range a field's spin control keeps its value in when it is stepped or left.
FieldRange fieldRange(NumberField field);

// What a field's text reads as: 0 when empty, the lowest value of the range when it is not a
// number, otherwise the number as typed (also below the range; a number too long for 64 bits
// reads as the largest 64-bit value).
qint64 fieldValue(NumberField field, QStringView text);

// The highest start value for a list of `fileCount` files, so that the last file's counter
// value stays a 32-bit number.
qint64 startValueLimit(qsizetype fileCount);

// A change of a field's text while the user types: no value when the change is ignored (the
// field is empty), otherwise the value the field holds from now on, limited from above. The
// window writes it back when it differs from the text, then recomputes (and, for the start
// value and the number of digits, refreshes the preview).
std::optional<qint64> valueOnChange(NumberField field, QStringView text, qsizetype fileCount);

// A field the user leaves: the text it holds afterwards and whether the names are recomputed.
struct LeftField {
    QString text;
    bool recompute;
};
LeftField valueOnLeave(NumberField field, QStringView text);

} // namespace veltrane::rename
