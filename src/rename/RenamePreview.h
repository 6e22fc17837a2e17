#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace veltrane::rename {

// The preview page: for every file a grey row with its old path as a link, a darker row with its
// renamed path and an invisible spacer row. UTF-8, every path escaped for HTML and each link a
// file URL; the titles in the language in use.
QByteArray previewPage(const QStringList& oldPaths, const QStringList& renamedPaths);

struct PreviewFile {
    QString path;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Writes the preview page to a new file in `folder`, named afresh each time, created exclusively
// and readable by the owner only, and left in place for the browser that opens it. On failure
// `error` holds the system's reason and no file is left.
PreviewFile writePreviewPage(const QString& folder, const QByteArray& page);

} // namespace veltrane::rename
