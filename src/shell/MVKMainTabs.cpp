// The editor tab strip, the toolbar and the unapplied-edit guard.
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/ui/EditorWindow.h"
#include "platform/ScopeExit.h"
#include "platform/qt/WindowPlacement.h"
#include "shell/MVKMain.h"

namespace qm740 {

namespace {

// The inside of the main window on a 1366x768 screen, once a taskbar, the
// title bar and the frame are taken off: the most an editor's least size
// may ask for, on any screen. A smaller screen, or one whose desktop scales
// its text (a screen of fewer, larger pixels to the program), gives less.
constexpr QSize kBudget(1350, 688);

// A common window frame (a 31-pixel title bar, 8-pixel borders), counted
// until the window shows with a frame of its own.
constexpr QMargins kUsualFrame(8, 31, 8, 8);

}  // namespace

QSize MVKMain::RoomForEditors() const {
    const QScreen* shownOn = screen();
    if (!shownOn) return kBudget;
    QMargins frame = FrameMargins(*this);
    if (frame.isNull()) frame = kUsualFrame;
    return kBudget.boundedTo(shownOn->availableGeometry().marginsRemoved(frame).size());
}

bool MVKMain::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
        // The room follows the screen the window is on and the frame the
        // window system gives it; the editor's needs follow the fonts.
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::ScreenChangeInternal:
        case QEvent::WindowStateChange:
            if (RoomForEditors() != room_) KeepFrontEditorWithinBudget();
            break;
        case QEvent::FontChange:
        case QEvent::ApplicationFontChange:
        case QEvent::StyleChange:
            KeepFrontEditorWithinBudget();
            break;
        default:
            break;
    }
    return handled;
}

void MVKMain::KeepFrontEditorWithinBudget() {
    if (!tabs_) return;
    const int tab = tabs_->currentIndex();
    KeepWithinBudget(tab >= 0 && tab < kEditorTabCount ? editors_[static_cast<std::size_t>(tab)] : nullptr);
}

int MVKMain::fCheckUnappliedChanges() {
    const auto box = UnappliedChangesBox(config_, frontTab_);
    if (!box) return 0;
    platform_.dialogs.Message(*box);
    SelectTabSilently(frontTab_);
    return 8;
}

void MVKMain::SSTabEx2_Click(int previousTab) {
    frontTab_ = previousTab;
    if (fCheckUnappliedChanges() != 0) return;
    frontTab_ = tabs_->currentIndex();
    shownTab_ = frontTab_;
    MarkFrontTab();
    BringEditorForward(frontTab_);
}

void MVKMain::SelectTabSilently(int tab) {
    {
        const auto selecting = RaisedForScope(selectingTab_);
        tabs_->setCurrentIndex(tab);
    }
    shownTab_ = tab;
}

void MVKMain::AskRoomForFrontPageOnly() {
    // A strip asks for the room of its largest page; an editor shown once
    // would keep the window that large on every other tab. Hidden pages ask
    // for none.
    for (int i = 0; i < tabs_->count(); ++i) {
        const auto policy = i == tabs_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        tabs_->widget(i)->setSizePolicy(policy, policy);
    }
}

void MVKMain::KeepWithinBudget(QWidget* editor) {
    room_ = RoomForEditors();
    QTabBar* strip = tabs_->tabBar();
    if (auto* window = qobject_cast<EditorWindow*>(editor)) {
        // What stands around the editor, measured with the strip at its
        // least (scrolling its captions), where the editor is what asks most.
        strip->setUsesScrollButtons(true);
        window->KeepMinimumWithin(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        ForgetSizesAbove(strip);
        ForgetSizesAbove(editor);
        const QSize around = minimumSizeHint() - editor->minimumSizeHint();
        window->KeepMinimumWithin(room_ - around);
        ForgetSizesAbove(editor);
    }
    // The strip shows every caption whole where the room allows; on a
    // screen too narrow for them all (large text on a scaled desktop) it
    // scrolls them rather than push the window past the screen's edge,
    // with a file open or not.
    strip->setUsesScrollButtons(false);
    ForgetSizesAbove(strip);
    if (minimumSizeHint().width() > room_.width()) {
        strip->setUsesScrollButtons(true);
        ForgetSizesAbove(strip);
    }
}

void MVKMain::ForgetSizesAbove(QWidget* from) {
    // Every widget between `from` and the window keeps the sizes its
    // parent's layout last asked of it until told they changed; left to
    // the posted layout requests, the window would answer with the old
    // sizes for as long as the window system keeps those waiting.
    for (QWidget* w = from; w && w != this; w = w->parentWidget()) {
        w->updateGeometry();
        if (w->layout()) w->layout()->invalidate();
    }
    layout()->invalidate();
}

void MVKMain::MarkFrontTab() {
    // The strip's designed look: Tahoma on grey. Greyed captions get a darker
    // grey than the platform's disabled text, which would vanish into the
    // strip's own grey. The front tab's mark: its caption in blue on the
    // tab's normal face, with a blue line under it, easy to read and easy
    // to find. Every tab keeps room for that line (in the strip's grey), so
    // the strip is as high with a file open as without: the room measured
    // for the editors holds. Set again only when it changed: each setting
    // restyles the bar.
    static const QString sheet = QStringLiteral(
        "QTabBar { font-family: Tahoma; background: #C0C0C0; }"
        "QTabBar::tab { background: #C0C0C0; padding: 4px 8px; border-bottom: 2px solid #C0C0C0; }"
        "QTabBar::tab:disabled { color: #808080; }"
        "QTabBar::tab:selected:enabled { color: #0000FF; border-bottom: 2px solid #0000FF; }");
    if (tabs_->tabBar()->styleSheet() != sheet) tabs_->tabBar()->setStyleSheet(sheet);
}

QWidget* MVKMain::EnsureEditor(int tab) {
    if (tab < 0 || tab >= kEditorTabCount) return nullptr;
    QWidget*& editor = editors_[static_cast<std::size_t>(tab)];
    if (!editor) {
        // Each editor window is created from the model when first needed,
        // and again after every unload.
        QWidget* page = tabs_->widget(tab);
        const auto& factory = editorFactories_[static_cast<std::size_t>(tab)];
        editor = factory ? factory() : new QWidget;
        const auto& name = EditorTabs()[static_cast<std::size_t>(tab)].editorName;
        editor->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        // The strip's grey shows through around the controls; the controls
        // themselves keep the program's colours.
        editor->setPalette(QApplication::palette());
        page->layout()->addWidget(editor);
        // Shown with its page from now on, so that the page counts its size
        // at once rather than once the layout gets round to showing it.
        editor->show();
    }
    return editor;
}

void MVKMain::BringEditorForward(int tab, bool focus) {
    QWidget* editor = EnsureEditor(tab);
    if (!editor) return;
    if (tabs_->currentIndex() != tab) SelectTabSilently(tab);
    KeepWithinBudget(editor);
    if (focus) editor->setFocus();
}

void MVKMain::Toolbar1_ButtonClick(int index) {
    switch (index) {
        case 1: mnuFileOpen_Click(); break;
        case 2: mnuFileSave_Click(); break;
        case 6: mnuQM740Download_Click(); break;
        case 7: mnuQM740Upload_Click(); break;
        case 9: RestartController(); break;
        case 10: mnuSetClock_Click(); break;
        case 11: GetFirmwareVersion(); break;
        default:
            // Every button has its operation; the separators have none.
            break;
    }
}

}  // namespace qm740
