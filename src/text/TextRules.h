#pragma once

#include <QString>
#include <QStringView>

namespace veltrane::text {

// Replaces every occurrence of `what` in `text` by `with`, scanning left to right without
// overlaps: after a replacement the scan goes on from the end of the replaced occurrence, so the
// inserted text is never scanned again. Case-sensitive. An empty `what` replaces nothing.
QString ReplaceStr(QStringView text, QStringView what, QStringView with);

// The lower case of `text`, one UTF-16 unit at a time (`QChar::toLower`), so the result always
// has the length of `text`: "ß" stays "ß", and a unit without a lower case of its own (surrogates
// included) stays as it is. Latin and Cyrillic letters alike.
QString lowerCase(QStringView text);
// The upper case of `text` by the same rule: one unit at a time, the length kept.
QString upperCase(QStringView text);

} // namespace veltrane::text
