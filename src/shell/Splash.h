#pragma once
#include <functional>

#include <QWidget>

class QTimer;

namespace qm740 {

// The start-up window: the version and the product for two seconds, then the
// main window (built while the splash is still on screen) takes its place.
class Splash : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShowMs = 2000;
    explicit Splash(std::function<void()> showMainWindow, QWidget* parent = nullptr);

    void Timer1_Timer();

private:
    std::function<void()> showMainWindow_;
    QTimer* timer_;
};

}  // namespace qm740
