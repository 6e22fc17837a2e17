#pragma once

#include "platform/ClipboardFormat.h"

#include <QHash>
#include <QString>

#include <optional>

namespace veltrane::platform {

// Numbers the clipboard formats that have no fixed id. A name's id is derived from the name
// itself, so two tables made apart (another data folder, a lost table) mostly agree; the table
// file settles the rare clash and keeps every id stable across restarts.
class FormatRegistry {
public:
    // Loads the table and keeps it in step from now on; ids handed out before are merged in.
    void useTableFile(const QString& path);

    // The id of a format name, registered when new; nothing when every id of the range is taken
    // (16 384 names), and such a format is then left out rather than given another's id.
    std::optional<FormatId> idFor(const QString& name);
    // The name registered under an id.
    std::optional<QString> nameOf(FormatId id) const;

    // One "id name" line per format, CR LF, in id order; a name that a line cannot give back as it
    // is (a line break in it, white space at its end) is left out.
    QByteArray serialize() const;
    // Adds the entries of a table file; an entry whose id or name is taken already is skipped.
    void merge(QByteArrayView table);
    // Writes the table file now; false when there is none or it cannot be written.
    bool save() const;

private:
    void add(FormatId id, const QString& name);

    QHash<QString, FormatId> m_ids;
    QHash<FormatId, QString> m_names;
    QString m_path;
};

} // namespace veltrane::platform
