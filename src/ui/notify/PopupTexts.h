#pragma once

#include "ui/common/Language.h"

namespace veltrane::ui::notify {

// The popup's count lines in both languages: the words before and after the number.
inline constexpr BilingualText TextLengthBefore{u"... length of ", u"... длина текста "};
inline constexpr BilingualText TextLengthAfter{u" characters of text", u" символ(ов)"};
inline constexpr BilingualText FileCountBefore{u"... only ", u"... всего "};
inline constexpr BilingualText FileCountAfter{u" files", u" файла(ов)"};

} // namespace veltrane::ui::notify
