#include "capture/ClipSlot.h"

using namespace Qt::StringLiterals;

namespace veltrane::capture {

QString timeLabel(const QDateTime& when)
{
    return u'(' + when.time().toString(u"HH:mm"_s) + u") "_s;
}

} // namespace veltrane::capture
