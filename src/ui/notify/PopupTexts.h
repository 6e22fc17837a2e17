#pragma once

#include "ui/common/Language.h"

namespace veltrane::ui::notify {

// The popup's count lines in both languages: the words before and after the number.
inline constexpr BilingualText TextLengthBefore{u"... text length: ", u"... длина текста "};
inline constexpr BilingualText TextLengthAfter{u" characters", u" символ(ов)"};
inline constexpr BilingualText FileCountBefore{u"... total files: ", u"... всего "};
inline constexpr BilingualText FileCountAfter{u"", u" файла(ов)"};

} // namespace veltrane::ui::notify
