/*
 * Makes labelled controls for the editor windows and places them in a grid by one column scheme:
 * caption at the given column, control one to the right, unit two to the right. The object name
 * set on each control is what EditorWindow later searches for to bind it to its field. Controls
 * are made without a parent and get one from the layout they join.
 */
#include "editors/ui/EditorLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qm740 {

// Elements count from 1: "AuxTimer" with index 3 gives "AuxTimer(3)".
QString ElementName(const char* name, std::size_t index) {
    QString text = QString::fromLatin1(name);
    if (index > 0) text += QStringLiteral("(%1)").arg(index);
    return text;
}

// A label without a name cannot be looked up later, so one that is to grey with its box needs a
// name.
QLabel* AddLabel(QGridLayout* grid, int row, int column, const QString& caption, const QString& name) {
    auto* label = new QLabel(caption);
    if (!name.isEmpty()) label->setObjectName(name);
    grid->addWidget(label, row, column);
    return label;
}

QLineEdit* AddTextBox(QGridLayout* grid, int row, const QString& caption, const QString& name, const QString& unit,
                      int column) {
    // Without a caption the first cell stays free and the box keeps its column, so it lines up
    // with the rows around it.
    if (!caption.isEmpty()) AddLabel(grid, row, column, caption);
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setMaximumWidth(80);
    grid->addWidget(box, row, column + 1);
    if (!unit.isEmpty()) AddLabel(grid, row, column + 2, unit);
    return box;
}

QComboBox* AddCombo(QGridLayout* grid, int row, const QString& caption, const QString& name, int column) {
    if (!caption.isEmpty()) AddLabel(grid, row, column, caption);
    // Left empty here; BindControls fills it or lets it share the entries of an earlier list.
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    grid->addWidget(combo, row, column + 1);
    return combo;
}

QCheckBox* AddCheckBox(QGridLayout* grid, int row, const QString& caption, const QString& name, int column) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    // The caption is part of the check box, so it spans both the caption and the control column.
    grid->addWidget(box, row, column, 1, 2);
    return box;
}

QGroupBox* OptionFrame(const QString& title, const QString& first, const QString& firstName, const QString& second,
                       const QString& secondName) {
    auto* frame = new QGroupBox(title);
    // The layout makes both buttons children of the frame; radio buttons with the same parent
    // exclude each other, so pairs in other frames are unaffected.
    auto* layout = new QVBoxLayout(frame);
    auto* a = new QRadioButton(first);
    a->setObjectName(firstName);
    auto* b = new QRadioButton(second);
    b->setObjectName(secondName);
    layout->addWidget(a);
    layout->addWidget(b);
    return frame;
}

QTabWidget* EditorTabWidget() {
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->setElideMode(Qt::ElideNone);
    tabs->setUsesScrollButtons(false);
    return tabs;
}

// The caller must add the returned layout to another one, which gives the button and its note
// their parent.
QVBoxLayout* ButtonWithNote(QPushButton* button, const QString& note) {
    auto* column = new QVBoxLayout;
    column->addWidget(button);
    column->addWidget(new QLabel(note));
    return column;
}

}  // namespace qm740
