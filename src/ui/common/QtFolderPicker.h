#pragma once

#include "platform/FileOperations.h"

#include <QString>

namespace veltrane::ui {

// The toolkit's folder dialog, without a parent window so it shows above every window of the
// program that is not always on top.
class QtFolderPicker final : public platform::FolderPicker {
public:
    explicit QtFolderPicker(const QString& title = {}) : m_title(title) {}

    // The dialog's title, for the language the calling window shows.
    void setTitle(const QString& title) { m_title = title; }
    QString title() const { return m_title; }

    QString pick(const QString& initialFolder) override;

private:
    QString m_title;
};

} // namespace veltrane::ui
