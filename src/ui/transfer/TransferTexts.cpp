#include "ui/transfer/TransferTexts.h"

namespace veltrane::ui::transfer {
namespace {

struct ModeTexts {
    ui::BilingualText listHeading;
    ui::BilingualText folderHeading;
    ui::BilingualText executeCaption;
};

// Delete has no folder, so its folder heading is empty.
constexpr ModeTexts MoveTexts{
    {u"The following files will be moved:", u"Будет выполнено перемещение следующих файлов:"},
    {u"They will be moved to the folder:", u"Перемещение будет выполнено в папку:"},
    {u"Move", u"Переместить"}};
constexpr ModeTexts CopyTexts{
    {u"The following files will be copied:", u"Будет выполнено копирование следующих файлов:"},
    {u"They will be copied to the folder:", u"Копирование будет выполнено в папку:"},
    {u"Copy", u"Копировать"}};
constexpr ModeTexts DeleteTexts{
    {u"The following files will be deleted:", u"Будет выполнено удаление следующих файлов:"},
    {u"", u""},
    {u"Delete", u"Удалить"}};

const ModeTexts& textsOf(Operation operation)
{
    switch (operation) {
    case Operation::Move:
        return MoveTexts;
    case Operation::Copy:
        return CopyTexts;
    case Operation::Delete:
        break;
    }
    return DeleteTexts;
}

} // namespace

std::optional<TransferLabels> transferLabels(Operation operation, int language)
{
    if (!ui::isKnownLanguage(language))
        return std::nullopt;
    const ModeTexts& texts = textsOf(operation);
    return TransferLabels{texts.listHeading.in(language), texts.folderHeading.in(language),
                          texts.executeCaption.in(language)};
}

TransferLabels initialTransferLabels()
{
    return *transferLabels(Operation::Copy, static_cast<int>(ui::Language::Russian));
}

} // namespace veltrane::ui::transfer
