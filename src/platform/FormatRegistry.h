#pragma once

#include "platform/ClipboardFormat.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace veltrane::platform {

// Numbers the clipboard formats that have no fixed id. A name's id is derived from the name
// itself, so two tables made apart (another data folder, a lost table) mostly agree; the table
// file settles the rare clash and keeps every id stable across restarts.
class FormatRegistry {
public:
    // Keeps the table file in step: called with the whole table whenever it is saved.
    using TableWriter = std::function<bool(const QByteArray& table)>;
    void setTableWriter(TableWriter writer) { m_writer = std::move(writer); }

    // The id of a format name, registered when new (the table is written by `saveNewNames`);
    // nothing when every id of the range is taken (16 384 names), and such a format is then left
    // out rather than given another's id.
    std::optional<FormatId> idFor(const QString& name);
    // The id of a name registered already.
    std::optional<FormatId> find(const QString& name) const;
    // The name registered under an id.
    std::optional<QString> nameOf(FormatId id) const;

    // One "id name" line per format, CR LF, in id order; a name that a line cannot give back as it
    // is (a line break in it, white space at its end) is left out.
    QByteArray serialize() const;
    // Adds the entries of a table file; an entry whose id or name is taken already is skipped.
    void merge(QByteArrayView table);
    // Writes the table now; false when there is no writer or the write failed.
    bool save();
    // Writes the table once for every name registered since the last write: a capture that
    // brings several new formats costs one write, and one that brings none costs nothing.
    bool saveNewNames();

private:
    void add(FormatId id, const QString& name);

    QHash<QString, FormatId> m_ids;
    QHash<FormatId, QString> m_names;
    TableWriter m_writer;
    bool m_unsaved = false;
};

} // namespace veltrane::platform
