#pragma once

#include "ui/common/Language.h"

namespace veltrane::ui::browser {

// The texts of the history browser in both languages.
// The window's title, before the program's name and version.
inline constexpr BilingualText WindowCaption{u"History - ", u"История - "};
inline constexpr BilingualText SearchPlaceholder{u"Search", u"Поиск"};

inline constexpr BilingualText HidePaneHint{u"Hide", u"Спрятать"};
inline constexpr BilingualText ApplyHint{u"Apply", u"Применить"};
inline constexpr BilingualText CopyHint{u"Copy", u"Копировать"};
inline constexpr BilingualText CutHint{u"Cut", u"Вырезать"};

inline constexpr BilingualText EmptyEntryCaption{u"<<< Empty slot >>>", u"<<< Пустой слот >>>"};
// The labels of the two kinds of entry; the count and ")" follow.
inline constexpr BilingualText TextLabel{u"Text (", u"Текст ("};
inline constexpr BilingualText FilesLabel{u"Files (", u"Файлы ("};

} // namespace veltrane::ui::browser
