#include "ui/transfer/TransferTexts.h"

#include <array>

namespace veltrane::ui::transfer {
namespace {

struct ModeTexts {
    ui::BilingualText listHeading;
    ui::BilingualText folderHeading;
    ui::BilingualText executeCaption;
};

// Indexed by mode - 1. Delete has no folder, so its folder heading is empty.
constexpr std::array<ModeTexts, 3> modeTexts{{
    {{u"The following files will be moved:", u"Будет выполнено перемещение следующих файлов:"},
     {u"They will be moved to the folder:", u"Перемещение будет выполнено в папку:"},
     {u"Move", u"Переместить"}},
    {{u"The following files will be copied:", u"Будет выполнено копирование следующих файлов:"},
     {u"They will be copied to the folder:", u"Копирование будет выполнено в папку:"},
     {u"Copy", u"Копировать"}},
    {{u"The following files will be deleted:", u"Будет выполнено удаление следующих файлов:"},
     {u"", u""},
     {u"Delete", u"Удалить"}},
}};

} // namespace

std::optional<TransferLabels> transferLabels(int mode, int language)
{
    if (mode < MoveMode || mode > DeleteMode || !ui::isKnownLanguage(language))
        return std::nullopt;
    const ModeTexts& texts = modeTexts[static_cast<std::size_t>(mode - 1)];
    return TransferLabels{texts.listHeading.in(language), texts.folderHeading.in(language),
                          texts.executeCaption.in(language)};
}

TransferLabels initialTransferLabels()
{
    return *transferLabels(CopyMode, static_cast<int>(ui::Language::Russian));
}

} // namespace veltrane::ui::transfer
