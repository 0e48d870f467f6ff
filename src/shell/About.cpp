/*
 * Builds a small dialog that stacks an enlarged title, the build's version label and an OK button
 * in one column; the widgets are children of the dialog and are destroyed with it.
 */
#include "shell/About.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/core/StartUp.h"

namespace qm740 {

About::About(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About MVK Programmer"));
    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel(QString::fromStdString(std::string(kProgramTitle) + " QM740 Programmer"), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big = product->font();
    // Scales from the label's own font, so a 10 point font becomes 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    product->setFont(big);
    auto* version = new QLabel(QString::fromStdString(VersionLabel(BuildVersion())), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    // Accepting hides the dialog and gives an exec() caller the Accepted result.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(product);
    layout->addWidget(version);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

}  // namespace qm740
