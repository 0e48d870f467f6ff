#include "platform/qt/NumericOnly.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace qm740 {

void SetNumericOnly(QLineEdit* textBox) {
    if (!textBox || textBox->property("qm740NumericOnly").toBool()) return;
    // Digits only, any count; the empty text stays allowed so the user can
    // clear the box and type anew.
    textBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), textBox));
    textBox->setProperty("qm740NumericOnly", true);
}

}  // namespace qm740
