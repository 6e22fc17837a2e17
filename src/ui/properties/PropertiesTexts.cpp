/*
 * Turns raw values into the text the properties window shows. Captions and templates come from the
 * UiText constants, and sizes are written by the locale in use. Nothing is cached, so the caller
 * has to ask again after a language change.
 */
#include "ui/properties/PropertiesTexts.h"

#include "ui/common/Translation.h"

#include <array>

using namespace Qt::StringLiterals;

namespace veltrane::ui::properties::texts {
namespace {

QString byteCount(qint64 bytes)
{
    return ByteCount.text(ui::pluralCount(bytes)).arg(ui::localeInUse().toString(bytes));
}

} // namespace

QString kindText(PathKind kind)
{
    switch (kind) {
    case PathKind::File:
        return FileKind.text();
    case PathKind::Folder:
        return FolderKind.text();
    case PathKind::Link:
        return LinkKind.text();
    case PathKind::Other:
        return OtherKind.text();
    case PathKind::Missing:
        break;
    }
    // Reached for Missing and for a value outside the enum.
    return MissingKind.text();
}

QString sizeText(qint64 bytes)
{
    if (bytes < 1024) {
        return byteCount(bytes);
    }
    // Unit 0 is KB because the first division is already done below. 1,048,550 bytes give 1023.97
    // KB, which would round to 1024.0, so the loop moves on and shows 1.0 MB. Past the last unit
    // the value simply grows.
    std::size_t unit = 0;
    double value = static_cast<double>(bytes) / 1024.0;
    // Rounded to one decimal the value stays below 1024 of its unit.
    while (value >= 1023.95 && unit + 1 < SizeUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    return u"%1 %2 (%3)"_s.arg(ui::localeInUse().toString(value, 'f', 1), SizeUnits[unit].text(),
                               byteCount(bytes));
}

QString contentsText(const FolderTotal& total)
{
    return ContentsLine.text().arg(
        FileCount.text(ui::pluralCount(total.files)).arg(total.files),
        FolderCount.text(ui::pluralCount(total.folders)).arg(total.folders));
}

QString permissionsText(uint mode)
{
    // Owner, group, others; the special bit of each triple shows in its execute place.
    static constexpr std::array<uint, 3> specialBits{04000, 02000, 01000};
    static constexpr std::array<char16_t, 3> specialSet{u's', u's', u't'};
    static constexpr std::array<char16_t, 3> specialAlone{u'S', u'S', u'T'};
    QString text;
    for (std::size_t triple = 0; triple < 3; ++triple) {
        // Shifts of 6, 3 and 0 bring each triple to the low bits. Mode 02644 reads 6, 4, 4 and
        // gives "rw-r-Sr--": the group has its special bit but no execute, hence the capital.
        const uint shift = 6 - 3 * static_cast<uint>(triple);
        const uint bits = (mode >> shift) & 7u;
        const bool special = (mode & specialBits[triple]) != 0;
        text.append((bits & 4u) != 0 ? u'r' : u'-');
        text.append((bits & 2u) != 0 ? u'w' : u'-');
        const bool execute = (bits & 1u) != 0;
        if (special) {
            text.append(execute ? specialSet[triple] : specialAlone[triple]);
        } else {
            text.append(execute ? u'x' : u'-');
        }
    }
    // Pads with zeros, so mode 044 shows as "044" and mode 0 as "000"; a special bit makes it four
    // digits.
    const int digits = (mode & 07000u) != 0 ? 4 : 3;
    return u"%1 (%2)"_s.arg(text, QString::number(mode & 07777u, 8).rightJustified(digits, u'0'));
}

QString timeText(const QDateTime& time)
{
    // A fixed pattern, so the order of the parts does not follow the locale; milliseconds are
    // dropped.
    return time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace veltrane::ui::properties::texts
