#pragma once
#include <cstddef>
#include <optional>

#include "editors/ports/IdEditor.h"
#include "editors/ui/EditorWindow.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

namespace qm740 {

// The ID window: tabs "Port 1" to "Port 3" with every port's IDs, CW
// settings and ID extras; beside them the vocabulary list or the CW list
// (whichever the ID box focused last takes), the word counter, Apply and
// Cancel Changes.
class ID : public EditorWindow {
    Q_OBJECT

public:
    explicit ID(EditorHost host, QWidget* parent = nullptr);

    // The port whose tab is shown.
    std::size_t CurrentPort() const;
    // Puts the list row into the ID box focused last, on the port shown, at
    // its caret; the separator row, or no ID box focused yet, puts nothing.
    void VocabList_DblClick(QListWidgetItem* item);
    void CwList_DblClick(QListWidgetItem* item);

protected:
    void AfterEdit(FieldRef at) override;
    void AfterEnter(FieldRef at) override;
    void AfterLeave(FieldRef at, bool passed) override;

private:
    QWidget* BuildPortTab(std::size_t port);
    QWidget* BuildLists();
    void ShowList(IdWordList list);
    void ShowCount(FieldRef at);
    void InsertFrom(IdWordList list, QListWidgetItem* item);

    QTabWidget* tabs_ = nullptr;
    QListWidget* vocabList_ = nullptr;
    QListWidget* cwList_ = nullptr;
    QLabel* vocabLabel_ = nullptr;
    QLabel* cwLabel_ = nullptr;
    QLabel* wordCharLabel_ = nullptr;
    QLabel* cwCharLabel_ = nullptr;
    QLineEdit* charCounter_ = nullptr;
    // The ID box that took the focus last (its field); none after the load.
    std::optional<std::size_t> activeIdBox_;
};

}  // namespace qm740
