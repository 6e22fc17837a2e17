#include "ui/properties/PropertiesWindow.h"

#include "ui/properties/PropertiesTexts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace veltrane::ui::properties {

// On top, like the slot editor it is opened from, which would otherwise cover it.
PropertiesWindow::PropertiesWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignLeft);
    layout->addLayout(m_form);

    m_table = new QTreeWidget(this);
    m_table->setRootIsDecorated(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_table, 1);
    // Takes the spare height while the table is hidden, so the rows stay together.
    layout->addStretch(0);

    m_close = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    connect(&m_sheet, &PropertiesSheet::changed, this, &PropertiesWindow::render);
    connect(&m_sheet, &PropertiesSheet::finished, this, &PropertiesWindow::render);
    setMinimumWidth(380);
    render();
}

void PropertiesWindow::showPaths(const QStringList& paths)
{
    m_sheet.setPaths(paths);
    render();
    adjustSize();
    show();
    raise();
    activateWindow();
}

void PropertiesWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

void PropertiesWindow::render()
{
    showSheet();
    fitHeight();
}

// A long value wraps within the window's width; the window takes the height of its extra lines,
// which a size taken before the texts were laid out leaves out.
void PropertiesWindow::fitHeight()
{
    layout()->activate();
    const int needed = heightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

void PropertiesWindow::showSheet()
{
    using namespace texts;
    setWindowTitle(m_sheet.title());
    m_close->setText(CloseButton.text());

    const qsizetype count = m_sheet.items().size();
    if (count == 1) {
        setRows(m_sheet.itemRows(0));
        m_table->clear();
        m_table->hide();
        return;
    }
    setRows(m_sheet.summaryRows());
    m_table->setHeaderLabels(m_sheet.tableHeader());
    if (m_table->topLevelItemCount() != count) {
        m_table->clear();
        for (qsizetype i = 0; i < count; ++i) {
            m_table->addTopLevelItem(new QTreeWidgetItem(m_sheet.tableRow(i)));
        }
    } else {
        for (qsizetype i = 0; i < count; ++i) {
            const QStringList cells = m_sheet.tableRow(i);
            QTreeWidgetItem* item = m_table->topLevelItem(static_cast<int>(i));
            for (qsizetype column = 0; column < cells.size(); ++column) {
                item->setText(static_cast<int>(column), cells[column]);
            }
        }
    }
    m_table->setVisible(count > 1);
}

// Keeps the labels in place while only the values change, as they do while folders are counted.
void PropertiesWindow::setRows(const QList<PropertiesSheet::Row>& rows)
{
    if (rows.size() != m_values.size()) {
        while (m_form->rowCount() > 0) {
            m_form->removeRow(0);
        }
        m_labels.clear();
        m_values.clear();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            auto* label = new QLabel(this);
            auto* value = new QLabel(this);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            value->setTextFormat(Qt::PlainText);
            value->setWordWrap(true);
            m_form->addRow(label, value);
            // At once rather than when the event loop comes round: until then the form leaves
            // the new rows out of the window's height, and a value that wraps loses its lines.
            label->show();
            value->show();
            m_labels.append(label);
            m_values.append(value);
        }
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_labels[i]->setText(rows[i].label);
        m_values[i]->setText(rows[i].value);
    }
}

QList<PropertiesSheet::Row> PropertiesWindow::shownRows() const
{
    QList<PropertiesSheet::Row> rows;
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        rows.append({m_labels[i]->text(), m_values[i]->text()});
    }
    return rows;
}

QList<QStringList> PropertiesWindow::shownTable() const
{
    QList<QStringList> lines;
    if (m_table->isHidden()) {
        return lines;
    }
    for (int i = 0; i < m_table->topLevelItemCount(); ++i) {
        QStringList cells;
        const QTreeWidgetItem* item = m_table->topLevelItem(i);
        for (int column = 0; column < item->columnCount(); ++column) {
            cells.append(item->text(column));
        }
        lines.append(cells);
    }
    return lines;
}

} // namespace veltrane::ui::properties
