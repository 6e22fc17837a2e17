#pragma once

#include "app/Language.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace veltrane::app {

// The options file: nine lines, each a decimal int (possibly negative) ended by CR LF.
inline constexpr int OptionsLineCount = 9;
using OptionsLines = std::array<int, OptionsLineCount>;

// The largest options file readOptionsFile loads; anything bigger counts as unreadable.
inline constexpr qint64 OptionsFileMaxBytes = 64 * 1024;

// The values of the leading lines, at most nine. Reading stops at the first line that is missing,
// empty or not a whole decimal int; blanks and tabs around a number, and LF line ends in place of
// CR LF, are accepted.
QList<int> parseOptionsLines(QByteArrayView bytes);
QByteArray formatOptionsLines(const OptionsLines& values);

// The interface language that line 1 of the leading `lines` stores (English for a number that
// names none), or `current` when there is no readable line 1.
Language languageFromOptionsLines(const QList<int>& lines, Language current);

// Nothing when the file is missing, unreadable or larger than OptionsFileMaxBytes; otherwise
// parseOptionsLines of its content.
std::optional<QList<int>> readOptionsFile(const QString& path);
// Writes the file atomically with owner-only permissions, see writeStateFile.
bool writeOptionsFile(const QString& path, const OptionsLines& values);

} // namespace veltrane::app
