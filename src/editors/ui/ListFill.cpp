#include "editors/ui/ListFill.h"

#include <QComboBox>
#include <QListWidget>
#include <QVariant>
#include <limits>

namespace qm740 {

namespace {

// The number a text starts with, after leading blanks: an optional sign,
// digits and an optional decimal fraction; anything after it is ignored and
// a text with no number is 0. Stored values such as "10" or " 3" and
// table codes such as "022" or "-1" read as the number they show.
double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    return negative ? -value : value;
}

// Item data is an int: a code too large for one is held at the int's limit
// rather than wrapped into an unrelated value.
int CodeItemData(std::string_view code) {
    const double value = LeadingNumber(code);
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

void FillList(QComboBox* combo, const ListTable& table) {
    for (const auto& row : table.Rows())
        combo->addItem(QString::fromStdString(row.text), QVariant(CodeItemData(row.code)));
}

void FillList(QListWidget* list, const ListTable& table) {
    for (const auto& row : table.Rows()) {
        auto* item = new QListWidgetItem(QString::fromStdString(row.text), list);
        item->setData(Qt::UserRole, QVariant(CodeItemData(row.code)));
    }
}

void SelectComboByItemData(QComboBox* combo, std::string_view text) {
    const double wanted = LeadingNumber(text);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toDouble() == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace qm740
