#pragma once

#include "capture/EditedSlot.h"

#include <QObject>

namespace veltrane::capture {

class SlotTable;

// What the slot editor has open, kept pointing at its entry while the slot table changes.
class EditedSlotTracker : public QObject {
    Q_OBJECT
public:
    explicit EditedSlotTracker(const SlotTable& table, QObject* parent = nullptr);

    EditedSlot edited() const { return m_edited; }
    void setEdited(EditedSlot edited) { m_edited = edited; }

    // The editor is writing the clipboard right now: an entry added meanwhile does not move the
    // edited slot.
    bool isEditorWriting() const { return m_editorWriting; }
    void setEditorWriting(bool writing) { m_editorWriting = writing; }

private:
    EditedSlot m_edited;
    bool m_editorWriting = false;
};

} // namespace veltrane::capture
