#pragma once

class QLineEdit;

namespace qm740 {

// Makes the text box refuse typed characters other than digits. Calling it
// again on the same box changes nothing.
void SetNumericOnly(QLineEdit* textBox);

}  // namespace qm740
