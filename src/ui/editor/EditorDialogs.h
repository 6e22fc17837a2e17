#pragma once

#include "ui/editor/EditorRules.h"

#include <QString>

#include <optional>

class QWidget;

namespace veltrane::ui::editor {

// The modal questions the editor asks the user; replaceable so tests can answer them.
class EditorDialogs {
public:
    struct SaveChoice {
        QString name;
        SaveFilter filter = SaveFilter::TextFiles;
    };

    virtual ~EditorDialogs() = default;
    // The save dialog with the two filters; nothing when cancelled.
    virtual std::optional<SaveChoice> askSaveFile(QWidget* parent, const QString& title,
                                                  const QString& suggestedName) = 0;
    virtual bool confirmReplace(QWidget* parent, const QString& question) = 0;
    virtual void showError(QWidget* parent, const QString& message) = 0;
};

// The toolkit's own dialogs.
class QtEditorDialogs final : public EditorDialogs {
public:
    std::optional<SaveChoice> askSaveFile(QWidget* parent, const QString& title,
                                          const QString& suggestedName) override;
    bool confirmReplace(QWidget* parent, const QString& question) override;
    void showError(QWidget* parent, const QString& message) override;
};

} // namespace veltrane::ui::editor
