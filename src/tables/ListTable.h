#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm740 {

// One row of a list table: what a list box shows and the code stored in the
// configuration (always text, exactly as the dat file holds it).
struct ListRow {
    std::string text;
    std::string code;
    friend bool operator==(const ListRow&, const ListRow&) = default;
};

// Rows numbered from 1, as the editors and the dat reader count them.
class ListTable {
public:
    ListTable() = default;
    explicit ListTable(std::vector<ListRow> rows) : rows_(std::move(rows)) {
        // The first row of each code, so a lookup in the 966-row macro
        // function table costs one hash, not a walk.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            firstRowOfCode_.try_emplace(rows_[i].code, static_cast<int>(i + 1));
            if (auto number = CodeNumber(rows_[i].code); !number.empty())
                firstRowOfNumber_.try_emplace(std::move(number), static_cast<int>(i + 1));
        }
    }

    std::size_t Count() const { return rows_.size(); }
    // Row 1..Count(); out of range throws.
    const ListRow& Row(std::size_t row) const { return rows_.at(row - 1); }
    // The row whose code equals `code` exactly (case-sensitive), -1 when none.
    int IndexOfCode(std::string_view code) const {
        auto it = firstRowOfCode_.find(code);
        return it == firstRowOfCode_.end() ? -1 : it->second;
    }
    // The first row whose code is the number `digits` stands for, however
    // many leading zeros either has ("5" finds the code "05"): a combo's
    // entries carry their code's number, and that is how it selects. -1 when
    // none, or when `digits` is not all digits.
    int IndexOfNumber(std::string_view digits) const {
        const std::string number = CodeNumber(digits);
        if (number.empty()) return -1;
        auto it = firstRowOfNumber_.find(number);
        return it == firstRowOfNumber_.end() ? -1 : it->second;
    }
    const std::vector<ListRow>& Rows() const { return rows_; }

    // The digits without their leading zeros ("0" for zeros alone); empty
    // when the text is empty or holds anything but digits.
    static std::string CodeNumber(std::string_view digits) {
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
        const auto first = digits.find_first_not_of('0');
        return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<ListRow> rows_;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> firstRowOfCode_;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> firstRowOfNumber_;
};

}  // namespace qm740
