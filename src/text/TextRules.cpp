/*
 * Provides literal replacement and case mapping that build a new string and leave the input
 * untouched.
 */
#include "text/TextRules.h"

namespace veltrane::text {

QString ReplaceStr(QStringView text, QStringView what, QStringView with)
{
    if (what.isEmpty()) {
        return text.toString();
    }
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    // The search resumes after the match, so replacing "aa" by "b" in "aaa" gives "ba".
    for (qsizetype found = text.indexOf(what); found >= 0; found = text.indexOf(what, from)) {
        result.append(text.sliced(from, found - from));
        result.append(with);
        from = found + what.size();
    }
    result.append(text.sliced(from));
    return result;
}

namespace {

template <typename Mapping> QString mapUnits(QStringView text, Mapping mapping)
{
    // The buffer starts uninitialised; the loop must write exactly one unit for each unit read.
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar unit : text) {
        *out++ = mapping(unit);
    }
    return result;
}

} // namespace

QString lowerCase(QStringView text)
{
    return mapUnits(text, [](QChar unit) { return unit.toLower(); });
}

QString upperCase(QStringView text)
{
    return mapUnits(text, [](QChar unit) { return unit.toUpper(); });
}

} // namespace veltrane::text
