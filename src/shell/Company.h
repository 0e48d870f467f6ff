#pragma once
#include <QDialog>

namespace qm740 {

// The maker's contact window of the Help menu.
class Company : public QDialog {
    Q_OBJECT

public:
    explicit Company(QWidget* parent = nullptr);
};

}  // namespace qm740
