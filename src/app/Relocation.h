#pragma once

#include <QString>
#include <QStringList>

namespace veltrane::app {

// The table of the clipboard formats' numbers, beside the snapshots that use them.
inline const QString FormatTableFileName = QStringLiteral("formats");

// Moves the state files from the old data folder into the new one. A file is deleted from the old
// folder only once its copy is on the device, so a move that fails half-way (a full disk, a folder
// that cannot be written) leaves every file readable in one of the two folders. No link is
// followed: one in the old folder is not copied (its files stay and count as failures), and one
// in the new folder is not a file that folder holds, so the copy replaces it.
class DataFolderRelocation {
public:
    DataFolderRelocation(QString oldFolder, QString newFolder);

    // The two paths name the same folder (written differently, or through a link): nothing moves.
    bool isSameFolder() const;

    // Slots, "options", "id", "option", "new_version" and the format table. Files the new folder
    // already holds win: its "options" and "id" replace the old ones, while a slot or the history
    // it already holds leaves the old copy where it is rather than delete the only copy of it.
    void moveStateFiles();
    // The history database; it must be closed first.
    void moveHistory();

    // Names of the files that could not be copied; they stay in the old folder.
    const QStringList& failures() const { return m_failures; }

private:
    enum class WhenPresent { DeleteOld, KeepOld };
    // Moves the files as one unit: all are copied, or none is and the old ones stay.
    void moveUnit(const QStringList& names, WhenPresent whenPresent);
    void deleteOld(const QString& name) const;
    void moveFormatTable();

    QString m_old;
    QString m_new;
    QStringList m_failures;
};

} // namespace veltrane::app
