#pragma once
#include <cstddef>

#include <QString>

class QCheckBox;
class QGroupBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace qm740 {

// Small builders for the editor windows' control grids; each control gets
// its field's name, an array element "(index)" after it.
QString ElementName(const char* name, std::size_t index);  // index 0: the name alone

QLabel* AddLabel(QGridLayout* grid, int row, int column, const QString& caption, const QString& name = {});
// A caption, the box, and a unit after it.
QLineEdit* AddTextBox(QGridLayout* grid, int row, const QString& caption, const QString& name,
                      const QString& unit = {}, int column = 0);
QComboBox* AddCombo(QGridLayout* grid, int row, const QString& caption, const QString& name, int column = 0);
QCheckBox* AddCheckBox(QGridLayout* grid, int row, const QString& caption, const QString& name, int column = 0);
// A frame holding one option pair, its two buttons exclusive within it.
QGroupBox* OptionFrame(const QString& title, const QString& first, const QString& firstName, const QString& second,
                       const QString& secondName);
// An editor's own tab strip ("SSTab1"). Every caption is shown whole: the
// strip asks for their full width rather than cutting them short or hiding
// some behind scroll arrows.
QTabWidget* EditorTabWidget();
// A button with a note under it saying what it acts on ("All Setpoints").
QVBoxLayout* ButtonWithNote(QPushButton* button, const QString& note);

}  // namespace qm740
