#include "platform/qt/NumericOnly.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace qm740 {

namespace {

// Drops typed characters other than digits, and nothing else: editing keys,
// shortcuts, pasting and text the program puts into the box pass, so a box
// showing "NONE" can still be erased key by key. A validator would refuse
// those edits, and would also keep the box from reporting that editing
// finished while its text is not all digits.
class DigitKeysOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A shortcut (Ctrl+A, Ctrl+V ...) is no typed character, whatever
            // text the platform attaches to it.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return QObject::eventFilter(watched, event);
            const QString text = key->text();
            for (const QChar c : text)
                if (c.isPrint() && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void SetNumericOnly(QLineEdit* textBox) {
    if (!textBox || textBox->property("qm740NumericOnly").toBool()) return;
    textBox->installEventFilter(new DigitKeysOnly(textBox));
    textBox->setProperty("qm740NumericOnly", true);
}

}  // namespace qm740
