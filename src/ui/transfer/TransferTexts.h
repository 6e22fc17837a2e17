#pragma once

#include "platform/FileOperations.h"
#include "ui/common/UiText.h"

#include <QString>
#include <QStringView>

namespace veltrane::ui::transfer {

// What the move/copy/delete dialog does with its list.
using Operation = platform::FileOperations::Operation;

// The three texts that follow the mode: the list heading, the folder heading and the execute
// button's caption.
struct TransferLabels {
    QString listHeading;
    QString folderHeading;
    QString executeCaption;

    friend bool operator==(const TransferLabels&, const TransferLabels&) = default;
};

// The texts of `operation` in the language in use.
TransferLabels transferLabels(Operation operation);

// The mode menu speaks Russian in every language.
inline constexpr QStringView MoveItem = u"Переместить";
inline constexpr QStringView CopyItem = u"Скопировать";
inline constexpr QStringView DeleteItem = u"Удалить";
inline constexpr QStringView HideMenuItem = u"Спрятать меню";

} // namespace veltrane::ui::transfer
