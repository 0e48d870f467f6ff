/*
 * Builds the start-up window and times its end. The constructor lays out the logo and the labels
 * and starts a one-shot timer. When the timer fires, Timer1_Timer runs the caller's function and
 * closes the window. The time counts from construction, not from the moment the window is shown,
 * and showing it is left to the creator.
 */
#include "shell/Splash.h"

#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/core/StartUp.h"

namespace qm740 {

Splash::Splash(std::function<void()> showMainWindow, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen), showMainWindow_(std::move(showMainWindow)), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("Splash"));
    // Closing deletes the object, so it must be created with new, and no pointer to it may be used
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMainFrame"));
    frame->setFrameShape(QFrame::Box);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);

    auto* logo = new QLabel(frame);
    logo->setObjectName(QStringLiteral("picLogo"));
    logo->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    auto label = [&](const char* name, const QString& text, double scale, bool bold) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        // The scale works on the label's own default size: 10 points at 1.8 become 18.
        f.setPointSizeF(f.pointSizeF() * scale);
        f.setBold(bold);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    layout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addWidget(label("lblCompanyProduct", QStringLiteral("QM740 Programmer"), 1.8, true));
    layout->addWidget(label("lblProductName", QString::fromLatin1(kProgramTitle.data(), kProgramTitle.size()), 1.4, true));
    layout->addWidget(label("lblVersion", QString::fromStdString(VersionLabel(BuildVersion())), 1.0, false));
    layout->addWidget(label("lblPlatform", QStringLiteral("XP/Vista/Win7/8/8.1/10"), 0.9, false));

    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(kShowMs);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &Splash::Timer1_Timer);
    timer_->start();
}

void Splash::Timer1_Timer() {
    // The main window loads inside this step, so the splash stays in view
    // while the program starts.
    if (showMainWindow_) showMainWindow_();
    // A direct call may come before the interval is up; stopping the timer keeps it from running
    // this step again.
    timer_->stop();
    close();
}

}  // namespace qm740
