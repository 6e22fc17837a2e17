#pragma once

#include "rename/RenameSettings.h"

#include <QString>
#include <QStringView>

namespace veltrane::rename {

// `ReplaceStr` when `caseSensitive`; otherwise occurrences are found by comparing lower-case
// forms (one UTF-16 unit at a time), while the text between them keeps its own characters and
// each occurrence gives way to `replacement` as written. Left to right, without overlaps, and
// inserted text is never searched again; an empty `search` changes nothing.
QString ReplaceStrEx(QStringView source, QStringView search, QStringView replacement,
                     bool caseSensitive);

// `ReplaceStrEx` with one search text for many sources: the search text is lower-cased once,
// and a source without an occurrence is handed back as it is.
class TextReplacement {
public:
    TextReplacement(QStringView search, QStringView replacement, bool caseSensitive);

    QString apply(const QString& source) const;

private:
    QString search_;
    QString lowerSearch_;
    QString replacement_;
    bool caseSensitive_;
};

// The characters that may not stand in a new name, in the order they are replaced.
inline constexpr QStringView ForbiddenChars = u"/\\*:?\"<>|";

// Every forbidden character replaced by `replacement`, one character after the other in the
// order of `ForbiddenChars`; an empty replacement removes them.
QString replaceForbiddenChars(const QString& text, QStringView replacement);

// The case step: the text becomes a bare name (anything up to its last separator is dropped, so
// a name can never point into another folder), whose name part and extension part are mapped
// by their modes. The mappings keep the length of each part.
QString applyCaseModes(const QString& text, NameCaseMode nameCase, ExtCaseMode extCase);

// The old path as the grid's left cell shows it: its name, with every "=" shown as "≈" since
// the grid splits a row at its first "=".
QString oldNameCell(QStringView oldPath);

// Whether a new name can be given to a file: not empty, neither "." nor "..", no separator and
// no NUL (the system would end the name there), at most 244 UTF-16 units and at most 255 bytes
// in UTF-8 (the longest name the file systems take).
bool isValidNewName(QStringView name);

} // namespace veltrane::rename
