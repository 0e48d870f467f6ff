// Every editor window, on each of its pages, as it stands in the main
// window: no access key (Alt and the underlined letter) is held by two
// controls at once, so Alt and a letter always reaches the one control that
// shows it rather than only moving the focus between two.
#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>

#include <map>
#include <string>
#include <vector>

#include "shell/MainWindowFixture.h"
#include "shell/core/EditorTabs.h"

namespace qm740::testing {
namespace {

struct Holder {
    QString who;
    bool inEditor;
};
using KeyHolders = std::map<QString, std::vector<Holder>>;

void Add(KeyHolders& keys, const QString& text, const QString& who, bool inEditor) {
    const QString key = QKeySequence::mnemonic(text).toString();
    if (!key.isEmpty()) keys[key].push_back({who + " \"" + text + "\"", inEditor});
}

bool Inside(const QWidget* widget, const QWidget* editor) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (w == editor) return true;
    return false;
}

// The access keys live in the window at this moment: its menu bar and every
// control shown (a label's only when it has a buddy to take the focus).
KeyHolders LiveKeys(QMainWindow& window, const QWidget* editor) {
    KeyHolders keys;
    for (const QAction* action : window.menuBar()->actions()) Add(keys, action->text(), "menu", false);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        const bool inEditor = Inside(w, editor);
        const QString who = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) Add(keys, button->text(), who, inEditor);
        if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) Add(keys, label->text(), who, inEditor);
        if (auto* group = qobject_cast<QGroupBox*>(w)) Add(keys, group->title(), who, inEditor);
        if (auto* bar = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < bar->count(); ++i) Add(keys, bar->tabText(i), who + " tab", inEditor);
    }
    return keys;
}

// Clashes that involve a control of the editor.
std::string Clashes(const KeyHolders& keys) {
    std::string found;
    for (const auto& [key, holders] : keys) {
        if (holders.size() < 2) continue;
        bool editorsOwn = false;
        for (const Holder& h : holders) editorsOwn = editorsOwn || h.inEditor;
        if (!editorsOwn) continue;
        found += "  " + key.toStdString() + ":";
        for (const Holder& h : holders) found += " " + h.who.toStdString();
        found += "\n";
    }
    return found;
}

class EditorAccessKeysTest : public EditorWindowTest {};

TEST_F(EditorAccessKeysTest, NoTwoControlsOfAnEditorShareAnAccessKey) {
    QTabWidget* tabs = Tabs();
    int pagesSeen = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        BringForward(tab);
        QApplication::processEvents();  // a new editor shows once its page takes it
        const auto& name = EditorTabs()[static_cast<std::size_t>(tab)].editorName;
        QWidget* editor = Editor(std::string(name).c_str());
        ASSERT_NE(editor, nullptr) << "tab " << tab;
        const QList<QTabWidget*> pageSets = editor->findChildren<QTabWidget*>();
        // Each page of an editor's own tabs in turn: a hidden page's keys
        // do not act, a shown one's do.
        auto check = [&](const QString& where) {
            ++pagesSeen;
            EXPECT_EQ(Clashes(LiveKeys(*window, editor)), "") << editor->objectName().toStdString() << where.toStdString();
        };
        check(QString());
        for (QTabWidget* pages : pageSets)
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                QApplication::processEvents();
                check(QStringLiteral(", page \"%1\"").arg(pages->tabText(page)));
            }
    }
    EXPECT_GE(pagesSeen, 11);
}

}  // namespace
}  // namespace qm740::testing
