#pragma once

#include <QString>

namespace veltrane::rename {

enum class CounterBase { Decimal, Hexadecimal };

// Which of the template step and the text replacement runs first; the values are the places of
// the items in the priority list.
enum class RenamePriority : int { TemplateFirst = 0, ReplacementFirst = 1 };

// The name-case list's items, by place.
enum class NameCaseMode : int {
    NoChange = 0,
    Upper = 1,
    Lower = 2,
    FirstUpperRestLower = 3,
    FirstLowerRestUpper = 4,
    EveryWordCapitalised = 5,
};

// The extension-case list's items, by place.
enum class ExtCaseMode : int { NoChange = 0, Upper = 1, Lower = 2 };

// The renamer window's settings controls, with their defaults. The number fields hold what
// their text reads as while the user types, so a value may lie below its field's range (a
// delete count of 0 deletes nothing, a number of digits of 0 pads nothing).
struct RenameSettings {
    bool useTemplate = true;
    QString templateText = QStringLiteral("<<Counter>>-<<Filename>>");
    CounterBase counterBase = CounterBase::Decimal;
    qint64 startValue = 1;
    int digits = 2;
    bool deleteCharacters = false;
    int deleteFrom = 1; // 1-based
    int deleteCount = 1;

    bool replaceText = false;
    QString findText;
    QString replacementText;
    bool caseSensitive = false;
    RenamePriority priority = RenamePriority::TemplateFirst;

    NameCaseMode nameCase = NameCaseMode::NoChange;
    ExtCaseMode extCase = ExtCaseMode::NoChange;
    QString forbiddenReplacement = QStringLiteral("_");
};

} // namespace veltrane::rename
