#include "platform/FormatRegistry.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::platform {
namespace {

constexpr FormatId RegisteredRange = 0x4000;

FormatId preferredId(const QString& name)
{
    // FNV-1a over the UTF-8 name.
    std::uint32_t hash = 2166136261u;
    for (const char c : name.toUtf8()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return format::FirstRegisteredFormat + hash % RegisteredRange;
}

bool isRegisteredId(FormatId id)
{
    return id >= format::FirstRegisteredFormat &&
           id < format::FirstRegisteredFormat + RegisteredRange;
}

// Whether a table line gives the name back as it is: a line break would split it into two lines,
// and white space at its end is trimmed away when the line is read.
bool fitsOnTableLine(const QString& name)
{
    static constexpr QStringView trimmedAtEnd = u" \t\n\v\f\r";
    return !name.isEmpty() && !name.contains(u'\n') && !trimmedAtEnd.contains(name.back());
}

} // namespace

std::optional<FormatId> FormatRegistry::idFor(const QString& name)
{
    if (const auto known = find(name))
        return known;
    if (m_names.size() >= RegisteredRange)
        return std::nullopt;
    FormatId id = preferredId(name);
    while (m_names.contains(id))
        id = format::FirstRegisteredFormat +
             (id - format::FirstRegisteredFormat + 1) % RegisteredRange;
    add(id, name);
    m_unsaved = true;
    return id;
}

std::optional<FormatId> FormatRegistry::find(const QString& name) const
{
    if (const auto found = m_ids.constFind(name); found != m_ids.cend())
        return *found;
    return std::nullopt;
}

std::optional<QString> FormatRegistry::nameOf(FormatId id) const
{
    if (const auto found = m_names.constFind(id); found != m_names.cend())
        return *found;
    return std::nullopt;
}

QByteArray FormatRegistry::serialize() const
{
    QList<FormatId> ids = m_names.keys();
    std::sort(ids.begin(), ids.end());
    QByteArray out;
    for (const FormatId id : ids) {
        // A name that does not fit keeps its id for this run only rather than come back as another.
        const QString name = m_names.value(id);
        if (fitsOnTableLine(name))
            out += QByteArray::number(id) + ' ' + name.toUtf8() + "\r\n";
    }
    return out;
}

void FormatRegistry::merge(QByteArrayView table)
{
    for (const QByteArray& rawLine : table.toByteArray().split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        bool ok = false;
        const auto id = static_cast<FormatId>(line.left(space).toUInt(&ok));
        const QString name = QString::fromUtf8(line.mid(space + 1));
        if (ok && isRegisteredId(id) && !name.isEmpty() && !m_names.contains(id) &&
            !m_ids.contains(name))
            add(id, name);
    }
}

void FormatRegistry::add(FormatId id, const QString& name)
{
    m_ids.insert(name, id);
    m_names.insert(id, name);
}

bool FormatRegistry::save()
{
    if (!m_writer || !m_writer(serialize()))
        return false;
    m_unsaved = false;
    return true;
}

bool FormatRegistry::saveNewNames()
{
    return !m_unsaved || save();
}

} // namespace veltrane::platform
