/*
 * Builds new file names from texts and checks them. The replacement, forbidden-character and case
 * steps are independent functions that return a new text and leave their input alone; only
 * TextReplacement holds data, a search text prepared for use on many sources. Case is mapped in
 * place, unit by unit, so the border between name and extension stays where it was.
 * isValidNewName() judges a name without changing it.
 */
#include "rename/NameTransforms.h"

#include "rename/PathPieces.h"
#include "text/TextRules.h"

#include <algorithm>

namespace veltrane::rename {

namespace {

constexpr qsizetype MaxNameUnits = 244;
constexpr qsizetype MaxNameBytes = 255;

// QChar maps one UTF-16 unit to exactly one, so "ß" stays as it is, whereas QString::toUpper()
// would make it "SS" and change the length.
QChar upper(QChar c)
{
    return c.toUpper();
}

QChar lower(QChar c)
{
    return c.toLower();
}

// Maps the name part `out[0, size)` in place by `mode`.
void mapNamePart(QChar* out, qsizetype size, NameCaseMode mode)
{
    if (mode == NameCaseMode::NoChange) {
        return;
    }
    for (qsizetype i = 0; i < size; ++i) {
        switch (mode) {
        case NameCaseMode::NoChange:
            break;
        case NameCaseMode::Upper:
            out[i] = upper(out[i]);
            break;
        case NameCaseMode::Lower:
            out[i] = lower(out[i]);
            break;
        case NameCaseMode::FirstUpperRestLower:
            out[i] = i == 0 ? upper(out[i]) : lower(out[i]);
            break;
        case NameCaseMode::FirstLowerRestUpper:
            out[i] = i == 0 ? lower(out[i]) : upper(out[i]);
            break;
        // For example, "my-old FILE" becomes "My-old File".
        case NameCaseMode::EveryWordCapitalised:
            // Only the space starts a word; the unit before is already mapped, and a space
            // maps to itself.
            out[i] = i == 0 || out[i - 1] == u' ' ? upper(out[i]) : lower(out[i]);
            break;
        }
    }
}

void mapExtension(QChar* out, qsizetype size, ExtCaseMode mode)
{
    if (mode == ExtCaseMode::NoChange) {
        return;
    }
    for (qsizetype i = 0; i < size; ++i) {
        out[i] = mode == ExtCaseMode::Upper ? upper(out[i]) : lower(out[i]);
    }
}

} // namespace

QString ReplaceStrEx(QStringView source, QStringView search, QStringView replacement,
                     bool caseSensitive)
{
    return TextReplacement(search, replacement, caseSensitive).apply(source.toString());
}

TextReplacement::TextReplacement(QStringView search, QStringView replacement, bool caseSensitive)
    : search_(search.toString()), replacement_(replacement.toString()),
      caseSensitive_(caseSensitive)
{
    // The case-sensitive path of apply() never looks at lowerSearch_, so it stays empty there.
    if (!caseSensitive_) {
        lowerSearch_ = text::lowerCase(search);
    }
}

QString TextReplacement::apply(const QString& source) const
{
    // An empty search text would be found at `from` again and again without moving it on, and the
    // loop below would not end.
    if (search_.isEmpty()) {
        return source;
    }
    if (caseSensitive_) {
        return source.contains(search_) ? text::ReplaceStr(source, search_, replacement_) : source;
    }
    // The lower-case forms have the lengths of the originals, so a place found in one is the
    // same place in the other.
    const QString lowerSource = text::lowerCase(source);
    qsizetype found = lowerSource.indexOf(lowerSearch_);
    if (found < 0) {
        return source;
    }
    QString result;
    result.reserve(source.size());
    qsizetype from = 0;
    // Places are looked up in the lower-case copy, but text is taken from the original. With
    // "aXbx", "x" and "--", the hits at 1 and 3 give "a--" and then "a--b--", with an empty tail.
    for (; found >= 0; found = lowerSource.indexOf(lowerSearch_, from)) {
        result.append(QStringView(source).sliced(from, found - from));
        result.append(replacement_);
        from = found + search_.size();
    }
    result.append(QStringView(source).sliced(from));
    return result;
}

QString replaceForbiddenChars(const QString& text, QStringView replacement)
{
    const bool clean =
        std::none_of(text.begin(), text.end(), [](QChar c) { return ForbiddenChars.contains(c); });
    if (clean) {
        return text;
    }
    QString result = text;
    // Each pass searches what the earlier ones left, so a replacement that holds a later forbidden
    // character is itself changed: "a/b" with "-*" becomes "a-*b" in the pass for "/" and "a--*b"
    // in the one for "*".
    for (const QChar forbidden : ForbiddenChars) {
        result = text::ReplaceStr(result, QStringView(&forbidden, 1), replacement);
    }
    return result;
}

QString applyCaseModes(const QString& text, NameCaseMode nameCase, ExtCaseMode extCase)
{
    const QStringView name = fileName(text);
    const bool unchanged = nameCase == NameCaseMode::NoChange && extCase == ExtCaseMode::NoChange;
    // Equal sizes mean that no folder part was dropped, so the text can be returned without a copy
    // being built.
    if (unchanged && name.size() == text.size()) {
        return text;
    }
    QString result = name.toString();
    if (unchanged) {
        return result;
    }
    const qsizetype extSize = fileExtension(name).size();
    QChar* units = result.data();
    // The border is counted from the end; with no extension the whole text is the name part and
    // mapExtension() gets a size of 0.
    mapNamePart(units, result.size() - extSize, nameCase);
    mapExtension(units + result.size() - extSize, extSize, extCase);
    return result;
}

QString oldNameCell(QStringView oldPath)
{
    QString cell = fileName(oldPath).toString();
    cell.replace(u'=', QChar(0x2248));
    return cell;
}

bool isValidNewName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.size() > MaxNameUnits) {
        return false;
    }
    const bool hasSeparatorOrNul = std::any_of(
        name.begin(), name.end(), [](QChar c) { return isPathSeparator(c) || c == QChar(u'\0'); });
    // Both limits are needed: 100 Chinese characters of three bytes each are only 100 units but
    // take 300 bytes. The conversion to UTF-8 is skipped for names that already failed.
    return !hasSeparatorOrNul && name.toUtf8().size() <= MaxNameBytes;
}

} // namespace veltrane::rename
