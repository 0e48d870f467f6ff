/*
 * Builds a dialog with an enlarged heading, one line of text and an OK button, all set up in the
 * constructor and owned by the dialog through Qt's parent links.
 */
#include "shell/Company.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm740 {

Company::Company(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Company"));
    setWindowTitle(QStringLiteral("Company Information"));
    auto* layout = new QVBoxLayout(this);
    auto* maker = new QLabel(QStringLiteral("Velmar"), this);
    maker->setObjectName(QStringLiteral("lblCompany"));
    // A copy of the label's font: the changes show only once setFont hands it back.
    QFont big = maker->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    maker->setFont(big);
    auto* product = new QLabel(QStringLiteral("Maker of the QM740 repeater controller and of this programmer."), this);
    product->setObjectName(QStringLiteral("lblProduct"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(maker);
    layout->addWidget(product);
    // The alignment keeps the button at its own width on the right; without it the button would
    // fill the row.
    layout->addWidget(ok, 0, Qt::AlignRight);
}

}  // namespace qm740
