#pragma once

#include "ui/properties/PropertiesSheet.h"

#include <QList>
#include <QWidget>

class QFormLayout;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace veltrane::ui::properties {

// The program's own properties window, for desktops whose file manager cannot show one: the
// facts of one path as a list of labelled values; for several paths their count and total size
// above a table with one line per path. Folder sizes fill in while they are counted.
class PropertiesWindow : public QWidget {
    Q_OBJECT

public:
    explicit PropertiesWindow(QWidget* parent = nullptr);

    // Shows the properties of `paths`, replacing what the window showed, and raises it.
    void showPaths(const QStringList& paths);

    const PropertiesSheet& sheet() const { return m_sheet; }
    // The labelled values shown now, and the table's lines (empty for a single path).
    QList<PropertiesSheet::Row> shownRows() const;
    QList<QStringList> shownTable() const;

protected:
    // The texts follow the language in use.
    void changeEvent(QEvent* event) override;

private:
    // Shows the sheet, and grows the window to the height its wrapped values need.
    void render();
    void showSheet();
    void fitHeight();
    void setRows(const QList<PropertiesSheet::Row>& rows);

    PropertiesSheet m_sheet;
    QFormLayout* m_form = nullptr;
    QList<QLabel*> m_labels;
    QList<QLabel*> m_values;
    QTreeWidget* m_table = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace veltrane::ui::properties
