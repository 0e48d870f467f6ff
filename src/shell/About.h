#pragma once
#include <QDialog>

namespace qm740 {

// The About window of the Help menu: the version and the product.
class About : public QDialog {
    Q_OBJECT

public:
    explicit About(QWidget* parent = nullptr);
};

}  // namespace qm740
