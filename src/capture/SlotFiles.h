#pragma once

#include "capture/ClipSlot.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace veltrane::capture {

// The text files of a slot: UTF-8, every line ended by CR LF. Lines are split at CR LF only, so a
// lone CR or LF inside a text or a path is kept as it is.

// Record file "cp.r." + N: line 1 the kind, line 2 the time label, then the text.
QByteArray encodeSlotRecord(const ClipSlot& slot);
// Reads a record file into kind, time label and text (the files stay empty). A kind other than
// the two known ones reads as empty. Blank lines at the start of the text are dropped; a final
// line break survives.
ClipSlot decodeSlotRecord(QByteArrayView bytes);

// List file "cp.sl." + N: one path per line.
QByteArray encodeSlotList(const QStringList& files);
// Every non-empty line, in order.
QStringList decodeSlotList(QByteArrayView bytes);

// The count file "id": the number of slots in use, in decimal, and CR LF.
QByteArray encodeIdFile(int usedCount);
// The number on the first line brought into 0..12; 0 when it is not a number.
int decodeIdFile(QByteArrayView bytes);

} // namespace veltrane::capture
