// Where the windows that keep their size and place in mvk.ini come back,
// shown on an X server with a window manager as on a desktop: whatever the
// file holds, the whole frame, title bar included, is within the screen's
// available area, and a window is moved or shrunk no more than that takes.
#include <functional>
#include <optional>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "link/ui/Update.h"
#include "model/WindowSettings.h"
#include "platform/qt/FrameExtents.h"
#include "platform/qt/WindowPlacement.h"
#include "shell/MainWindowFixture.h"
#include "shell/ManualSendData.h"
#include "shell/core/ProgramSettings.h"
#include "support/qt/FontScope.h"
#include "support/qt/FramedWindows.h"

namespace qm740::testing {
namespace {

std::string Twips(int pixels) { return std::to_string(pixels * 15); }

class SavedWindowPlaceTest : public MainWindowTest {
protected:
    // The windows, each opened as the program opens it: the upload and the
    // manual command window over the shown main window.
    struct Kind {
        const char* name;
        std::string_view section;
        std::function<QWidget&(SavedWindowPlaceTest&)> open;
    };
    static const std::vector<Kind>& Kinds() {
        static const std::vector<Kind> kinds = {
            {"the main window", kMainSection,
             [](SavedWindowPlaceTest& t) -> QWidget& {
                 t.Start().show();
                 return *t.window;
             }},
            {"the upload window", kUpdateSection,
             [](SavedWindowPlaceTest& t) -> QWidget& {
                 t.upload = std::make_unique<Update>(t.config, t.state, t.dialogs, t.clock, nullptr, nullptr,
                                                     t.Ini(), t.ShownMain());
                 t.upload->show();
                 return *t.upload;
             }},
            {"the manual command window", kManualSendSection,
             [](SavedWindowPlaceTest& t) -> QWidget& {
                 t.manual = std::make_unique<ManualSendData>(
                     LinkSeams{t.serial, t.keying, t.audio, t.clock, t.clock, t.dialogs}, t.link, t.config, t.Ini(),
                     t.ShownMain());
                 t.manual->show();
                 return *t.manual;
             }},
        };
        return kinds;
    }

    Configuration config;
    LinkState state;
    LinkSettings link;
    std::unique_ptr<Update> upload;
    std::unique_ptr<ManualSendData> manual;
    std::optional<FontScope> font;

    void SetUp() override {
        if (!WindowsGetFrames()) GTEST_SKIP() << "windows get no frames on " << QGuiApplication::platformName().toStdString();
    }
    void TearDown() override {
        upload.reset();
        manual.reset();
        window.reset();
        font.reset();
        MainWindowTest::TearDown();
    }
    // The main window as the upload and manual command windows open over
    // it: started from a settings file without its geometry, and shown.
    QWidget* ShownMain() {
        if (!window) {
            Start().show();
        }
        return window.get();
    }
    // `kind`'s section of the settings file holding `inside` (its place
    // only when `place`) and `state`, and nothing else.
    void Save(const Kind& kind, const QRect& inside, bool place, int state = 0) {
        std::string text = "[" + std::string(kind.section) + "]\r\nWindow Width=" + Twips(inside.width()) +
                           "\r\nWindow Height=" + Twips(inside.height()) + "\r\n";
        if (place) text += "Window Top=" + Twips(inside.top()) + "\r\nWindow Left=" + Twips(inside.left()) + "\r\n";
        text += "Window State=" + std::to_string(state) + "\r\n";
        WriteFileBytes(Ini(), text);
    }
    // The main window stays for the next upload or manual command window
    // (a main window case starts a new one).
    void CloseDialogs() {
        upload.reset();
        manual.reset();
    }
    // The least size `kind` can take here, shown with nothing saved: it
    // depends on the fonts and the screen's scale.
    QSize LeastSize(const Kind& kind) {
        WriteFileBytes(Ini(), "");
        QWidget& shown = kind.open(*this);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return shown.windowHandle() && shown.windowHandle()->isExposed() &&
                       shown.windowHandle()->frameMargins() == NormalFrame();
            },
            kWindowManagerMs))
            << kind.name << " was not framed";
        QCoreApplication::sendPostedEvents();
        const QSize least = shown.minimumSizeHint().expandedTo(shown.minimumSize());
        CloseDialogs();
        if (&shown == window.get()) window.reset();
        return least;
    }
    // What makes the main window ask for more room than a size that fits
    // with no file open.
    struct Growth {
        const char* what;
        std::function<void(SavedWindowPlaceTest&)> grow;
    };
    static const std::vector<Growth>& Growths() {
        static const std::vector<Growth> growths = {
            {"a file opened", [](SavedWindowPlaceTest& t) { t.Open(t.MakeDat("site.dat")); }},
            {"the widest editor in front",
             [](SavedWindowPlaceTest& t) {
                 t.Open(t.MakeDat("site.dat"));
                 for (int tab = 0; tab < t.Tabs()->count(); ++tab)
                     if (t.Tabs()->tabText(tab) == QStringLiteral("Port Switches")) t.Tabs()->setCurrentIndex(tab);
             }},
            {"a larger font",
             [](SavedWindowPlaceTest& t) {
                 t.Open(t.MakeDat("site.dat"));
                 t.font.emplace(12);
             }},
        };
        return growths;
    }
    // The size the main window is saved at for it to grow: one that fits
    // with no file open, lower and narrower than the editors ask for.
    QSize SizeToGrowFrom(const QRect& room) {
        return LeastSize(Kinds().front())
            .expandedTo(QSize(room.width() * 17 / 20, room.height() * 3 / 4))
            .boundedTo(room.size());
    }
};

// The frame of a window saved inside at `saved` that has grown to its least
// size `least` since: as large as it now needs to be, as far as the `room`
// within the frame allows, and moved in no further than that takes.
QRect GrownFrame(const QRect& saved, const QSize& least, const QRect& room, const QMargins& frame) {
    QRect inside(saved.topLeft(), saved.size().expandedTo(least).boundedTo(room.size()));
    if (inside.right() > room.right()) inside.moveRight(room.right());
    if (inside.bottom() > room.bottom()) inside.moveBottom(room.bottom());
    return inside.marginsAdded(frame);
}

// Where the frame is to come: filling the area, or the saved size kept
// where it was saved, or moved in just far enough to the area's top left or
// bottom right corner.
enum class Comes { FillingTheArea, WhereSaved, InTheTopLeft, InTheBottomRight };

QRect ExpectedFrame(Comes comes, const QRect& saved, const QRect& area, const QMargins& frame) {
    QRect whole = saved.marginsAdded(frame);
    switch (comes) {
        case Comes::FillingTheArea: return area;
        case Comes::WhereSaved: return whole;
        case Comes::InTheTopLeft: whole.moveTopLeft(area.topLeft()); return whole;
        case Comes::InTheBottomRight: whole.moveBottomRight(area.bottomRight()); return whole;
    }
    return whole;
}

TEST_F(SavedWindowPlaceTest, TheWholeFrameComesBackWithinTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins normal = NormalFrame();
    ASSERT_FALSE(normal.isNull()) << "the window manager frames no window";
    struct Case {
        const char* what;
        QRect saved;
        bool place;
        Comes comes;
    };
    // Smaller than the area, and no smaller than any of the windows can be
    // (on a desktop that scales its text they take much of the screen).
    QSize size = area.size() - QSize(200, 250);
    for (const Kind& kind : Kinds()) size = size.expandedTo(LeastSize(kind));
    const QSize spare = area.size() - size - QSize(normal.left() + normal.right(), normal.top() + normal.bottom());
    ASSERT_TRUE(spare.width() >= 0 && spare.height() >= 0)
        << "a window's least size is larger than the screen: " << size.width() << "x" << size.height();
    const QPoint wellWithin(std::min(100, spare.width() / 2 + normal.left()),
                            std::min(120, spare.height() / 2 + normal.top()));
    const Case cases[] = {
        {"as large as the screen", area, true, Comes::FillingTheArea},
        {"larger than the screen", QRect(area.topLeft() + QPoint(10, 10), area.size() + QSize(300, 200)), true,
         Comes::FillingTheArea},
        {"larger than the screen, no place saved", QRect(QPoint(), area.size() + QSize(300, 200)), false,
         Comes::FillingTheArea},
        {"past the bottom right corner", QRect(area.bottomRight() - QPoint(size.width() / 2, size.height() / 2), size),
         true, Comes::InTheBottomRight},
        {"inside in the bottom right corner",
         QRect(area.bottomRight() - QPoint(size.width() - 1, size.height() - 1), size), true, Comes::InTheBottomRight},
        {"above and left of the screen", QRect(area.topLeft() - QPoint(120, 90), size), true, Comes::InTheTopLeft},
        {"inside in the top left corner", QRect(area.topLeft(), size), true, Comes::InTheTopLeft},
        {"well within the screen", QRect(area.topLeft() + wellWithin, size), true, Comes::WhereSaved},
    };
    // With a window manager that tells the frame before the window shows,
    // and with one that frames it only as it shows.
    for (const bool toldAhead : {true, false}) {
        std::optional<FrameUntoldAhead> untold;
        if (!toldAhead) {
            untold.emplace();
            ASSERT_TRUE(untold->Hidden()) << "the window manager never told frames ahead";
        }
        for (const Kind& kind : Kinds()) {
            for (const Case& c : cases) {
                Save(kind, c.saved, c.place);
                QWidget& shown = kind.open(*this);
                const QRect expected = ExpectedFrame(c.comes, c.saved, area, NormalFrame());
                EXPECT_TRUE(FrameComesTo(shown, expected))
                    << kind.name << ", " << c.what << (toldAhead ? "" : ", the frame not told ahead");
                CloseDialogs();
            }
        }
    }
}

// With nothing saved, the window opens at its designed size where the window
// manager puts it, its whole frame on the screen; on a desktop that scales
// its text (a smaller screen to the program) the designed size shrinks to it.
TEST_F(SavedWindowPlaceTest, WithNothingSavedTheWholeFrameIsOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins normal = NormalFrame();
    ASSERT_FALSE(normal.isNull()) << "the window manager frames no window";
    for (const Kind& kind : Kinds()) {
        WriteFileBytes(Ini(), "");
        QWidget& shown = kind.open(*this);
        const bool within = QTest::qWaitFor(
            [&] {
                return shown.windowHandle() && shown.windowHandle()->isExposed() &&
                       shown.windowHandle()->frameMargins() == normal && area.contains(FrameOf(shown));
            },
            kWindowManagerMs);
        const QRect frame = FrameOf(shown);
        EXPECT_TRUE(within) << kind.name << ": frame at " << frame.x() << "," << frame.y() << " " << frame.width()
                            << "x" << frame.height() << " on " << area.width() << "x" << area.height();
        CloseDialogs();
        window.reset();
    }
}

// A window closed maximised opens maximised; taken out of it, by the program
// or by the window manager as its title-bar button does, its frame is within
// the screen too, although the size and place it returns to were never
// shown before.
TEST_F(SavedWindowPlaceTest, AWindowSavedMaximisedComesMaximisedAndRestoresWithinTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect saved;
        Comes comes;
    };
    QSize size = area.size() - QSize(200, 250);
    for (const Kind& kind : Kinds()) size = size.expandedTo(LeastSize(kind));
    const Case cases[] = {
        {"larger than the screen", QRect(area.topLeft() + QPoint(10, 10), area.size() + QSize(300, 200)),
         Comes::FillingTheArea},
        {"above and left of the screen", QRect(area.topLeft() - QPoint(120, 90), size), Comes::InTheTopLeft},
    };
    for (const Kind& kind : Kinds()) {
        for (const bool byWindowManager : {false, true}) {
            for (const Case& c : cases) {
                const std::string what = std::string(kind.name) + ", " + c.what +
                                         (byWindowManager ? ", restored by the window manager" : "");
                Save(kind, c.saved, true, 2);
                QWidget& shown = kind.open(*this);
                ASSERT_TRUE(ComesMaximised(shown, area)) << what;
                if (byWindowManager) {
                    ASSERT_TRUE(AskWindowManagerToUnmaximise(shown)) << "no X11 connection to ask through";
                } else {
                    shown.showNormal();
                }
                EXPECT_TRUE(FrameComesTo(shown, ExpectedFrame(c.comes, c.saved, area, NormalFrame()))) << what;
                CloseDialogs();
            }
        }
    }
}

// A shown window without a frame is brought within the screen only once
// its frame has come while a window manager runs, which frames windows a
// moment after they show; and at once where none runs, as after one has
// gone (its claims left on the root window), where no frame ever comes.
TEST_F(SavedWindowPlaceTest, AFrameIsAwaitedOnlyWhileAWindowManagerRuns) {
    EXPECT_TRUE(FrameMayComeLater()) << "with the window manager running";
    for (const bool checkWindowThere : {false, true}) {
        const WindowManagerSeemsGone gone(checkWindowThere);
        ASSERT_TRUE(gone.Replaced()) << "the window manager names no check window";
        EXPECT_FALSE(FrameMayComeLater()) << (checkWindowThere ? "its check window's id now another window's"
                                                               : "its check window gone");
    }
    EXPECT_TRUE(FrameMayComeLater()) << "with the window manager back";
}

// The main window placed from the settings file keeps its whole frame on the
// screen when it grows afterwards: moved in just as far as it grew past an
// edge, and shrunk only where it grew larger than the area (its editor then
// scrolls). Saved at a size that fits with no file open, in a corner of the
// screen or between, it grows as a file opens, as the widest editor
// comes to the front, and as the desktop's font grows.
TEST_F(SavedWindowPlaceTest, AMainWindowThatGrowsKeepsItsWholeFrameWithinTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins normal = NormalFrame();
    ASSERT_FALSE(normal.isNull()) << "the window manager frames no window";
    const QRect room = area.marginsRemoved(normal);
    const Kind& main = Kinds().front();
    const QSize size = SizeToGrowFrom(room);
    struct Place {
        const char* what;
        QPoint inside;
    };
    const QSize spare = room.size() - size;
    const Place places[] = {
        {"in the top left corner", room.topLeft()},
        {"in the bottom right corner", room.topLeft() + QPoint(spare.width(), spare.height())},
        {"low on the screen", room.topLeft() + QPoint(spare.width() / 10, spare.height() * 3 / 4)},
    };
    for (const Growth& growth : Growths()) {
        for (const Place& place : places) {
            const std::string what = std::string(growth.what) + ", saved " + place.what;
            const QRect saved(place.inside, size);
            Save(main, saved, true);
            main.open(*this);
            ASSERT_TRUE(FrameComesTo(*window, saved.marginsAdded(normal))) << what << ", before growing";
            growth.grow(*this);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() != size; }, kWindowManagerMs))
                << what << ": the window did not grow";
            EXPECT_TRUE(FrameComesTo(*window, [&] { return GrownFrame(saved, window->minimumSize(), room, normal); }))
                << what;
            window.reset();
            font.reset();
        }
    }
}

// The main window that grew while it was away from the screen comes back
// with its whole frame within the screen, as one that grows on it does. The
// window manager returns it to its old place, low on the screen, at the size
// it has now: saved maximised with that place, it is restored after a file
// opened, as a double click on its title bar does; or it grew while
// minimised, full screen or on another workspace.
TEST_F(SavedWindowPlaceTest, AMainWindowThatGrewWhileAwayComesBackWithItsWholeFrameWithinTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QMargins normal = NormalFrame();
    ASSERT_FALSE(normal.isNull()) << "the window manager frames no window";
    const QRect room = area.marginsRemoved(normal);
    const Kind& main = Kinds().front();
    const QSize size = SizeToGrowFrom(room);
    const QSize spare = room.size() - size;
    const QRect saved(room.topLeft() + QPoint(spare.width() / 10, spare.height() * 3 / 4), size);
    auto exposed = [this] { return window->windowHandle() && window->windowHandle()->isExposed(); };
    struct Away {
        const char* what;
        int savedState;
        std::function<bool()> leave;  // false where there is no X11 connection to ask through
        std::function<bool()> isAway;
        std::function<bool()> comeBack;
        // Whether the window manager returns the window to its old place;
        // openbox animates a minimised window's return and places one that
        // the program grows meanwhile from where the animation has it.
        bool placeKept = true;
    };
    const Away aways[] = {
        {"maximised", 2, [] { return true; }, [&] { return window->isMaximized() && FrameOf(*window) == area; },
         [&] { return AskWindowManagerToUnmaximise(*window); }},
        {"minimised", 0, [&] { return AskWindowManagerToMinimise(*window); },
         [&] { return window->isMinimized() && !exposed(); }, [&] { return AskWindowManagerToActivate(*window); },
         false},
        {"full screen", 0, [&] { return AskWindowManagerForFullScreen(*window, true); },
         [&] { return window->isFullScreen() && exposed() && FrameOf(*window) == screen; },
         [&] { return AskWindowManagerForFullScreen(*window, false); }},
        {"on another workspace", 0, [] { return AskWindowManagerToShowWorkspace(1); }, [&] { return !exposed(); },
         [] { return AskWindowManagerToShowWorkspace(0); }},
    };
    // A failed case leaves no later one on another workspace.
    struct BackOnTheFirstWorkspace {
        ~BackOnTheFirstWorkspace() { AskWindowManagerToShowWorkspace(0); }
    } back;
    for (const Away& away : aways) {
        for (const Growth& growth : Growths()) {
            const std::string what = std::string(growth.what) + " while " + away.what;
            Save(main, saved, true, away.savedState);
            main.open(*this);
            if (away.savedState == 0) {
                ASSERT_TRUE(FrameComesTo(*window, saved.marginsAdded(normal))) << what << ", before leaving";
            }
            ASSERT_TRUE(away.leave()) << "no X11 connection to ask through";
            ASSERT_TRUE(QTest::qWaitFor(away.isAway, kWindowManagerMs)) << what << ": the window did not go";
            growth.grow(*this);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const QSize least = window->minimumSize();
                    return least.width() > size.width() || least.height() > size.height();
                },
                kWindowManagerMs))
                << what << ": the window did not grow";
            ASSERT_TRUE(away.comeBack());
            if (away.placeKept) {
                EXPECT_TRUE(
                    FrameComesTo(*window, [&] { return GrownFrame(saved, window->minimumSize(), room, normal); }))
                    << what;
            } else {
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        const QRect frame = FrameOf(*window);
                        return window->windowHandle()->isExposed() && !window->isMinimized() &&
                               FrameMargins(*window) == normal && area.contains(frame) &&
                               frame.size() == GrownFrame(saved, window->minimumSize(), room, normal).size();
                    },
                    kWindowManagerMs))
                    << what;
            }
            EXPECT_TRUE(area.contains(FrameOf(*window))) << what;
            EXPECT_EQ(window->size(), window->size().expandedTo(window->minimumSize())) << what;
            window.reset();
            font.reset();
        }
    }
}

}  // namespace
}  // namespace qm740::testing
