#pragma once
#include <QApplication>
#include <QFont>

namespace qm740::testing {

// The application's font at `points`, as a desktop sets it, until the end
// of the scope.
class FontScope {
public:
    explicit FontScope(int points) {
        QFont font = saved_;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~FontScope() { QApplication::setFont(saved_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    QFont saved_ = QApplication::font();
};

}  // namespace qm740::testing
