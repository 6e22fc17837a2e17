#include "ui/properties/PropertiesTexts.h"

#include <array>

using namespace Qt::StringLiterals;

namespace veltrane::ui::properties::texts {
namespace {

bool russian(int language)
{
    return language == static_cast<int>(ui::Language::Russian);
}

// The digits of `number` in groups of three.
QString grouped(qint64 number, QChar separator)
{
    const QString digits = QString::number(number < 0 ? -number : number);
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            result.append(separator);
        }
        result.append(digits[i]);
    }
    return number < 0 ? u"-"_s + result : result;
}

// One, few or many: the Russian plural form a count takes.
QStringView russianPlural(qint64 count, QStringView one, QStringView few, QStringView many)
{
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    if (last == 1 && lastTwo != 11) {
        return one;
    }
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        return few;
    }
    return many;
}

QString byteCount(qint64 bytes, int language)
{
    if (russian(language)) {
        return u"%1 %2"_s.arg(grouped(bytes, QChar(0x00A0)),
                              russianPlural(bytes, u"байт", u"байта", u"байт"));
    }
    return grouped(bytes, u',') + (bytes == 1 ? u" byte"_s : u" bytes"_s);
}

} // namespace

QString kindText(PathKind kind, int language)
{
    switch (kind) {
    case PathKind::File:
        return FileKind.in(language);
    case PathKind::Folder:
        return FolderKind.in(language);
    case PathKind::Link:
        return LinkKind.in(language);
    case PathKind::Other:
        return OtherKind.in(language);
    case PathKind::Missing:
        break;
    }
    return MissingKind.in(language);
}

QString sizeText(qint64 bytes, int language)
{
    if (bytes < 1024) {
        return byteCount(bytes, language);
    }
    static constexpr std::array<QStringView, 5> englishUnits{u"KB", u"MB", u"GB", u"TB", u"PB"};
    static constexpr std::array<QStringView, 5> russianUnits{u"КБ", u"МБ", u"ГБ", u"ТБ", u"ПБ"};
    std::size_t unit = 0;
    double value = static_cast<double>(bytes) / 1024.0;
    // Rounded to one decimal the value stays below 1024 of its unit.
    while (value >= 1023.95 && unit + 1 < englishUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    QString number = QString::number(value, 'f', 1);
    if (russian(language)) {
        number.replace(u'.', u',');
    }
    const QStringView unitName = russian(language) ? russianUnits[unit] : englishUnits[unit];
    return u"%1 %2 (%3)"_s.arg(number, unitName, byteCount(bytes, language));
}

QString contentsText(const FolderTotal& total, int language)
{
    if (russian(language)) {
        return u"файлов: %1, папок: %2"_s.arg(total.files).arg(total.folders);
    }
    return u"%1 %2, %3 %4"_s.arg(total.files)
        .arg(total.files == 1 ? u"file"_s : u"files"_s)
        .arg(total.folders)
        .arg(total.folders == 1 ? u"folder"_s : u"folders"_s);
}

QString permissionsText(uint mode)
{
    // Owner, group, others; the special bit of each triple shows in its execute place.
    static constexpr std::array<uint, 3> specialBits{04000, 02000, 01000};
    static constexpr std::array<char16_t, 3> specialSet{u's', u's', u't'};
    static constexpr std::array<char16_t, 3> specialAlone{u'S', u'S', u'T'};
    QString text;
    for (std::size_t triple = 0; triple < 3; ++triple) {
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
    const int digits = (mode & 07000u) != 0 ? 4 : 3;
    return u"%1 (%2)"_s.arg(text, QString::number(mode & 07777u, 8).rightJustified(digits, u'0'));
}

QString timeText(const QDateTime& time)
{
    return time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace veltrane::ui::properties::texts
