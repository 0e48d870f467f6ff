#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace qm740 {

// The recent dat files of the File menu, most recent first, at most ten.
class RecentFiles {
public:
    static constexpr std::size_t kMaxFiles = 10;

    // Puts `name` on top. A name of blanks only changes nothing; a name
    // already listed (compared exactly, case included) moves to the top; a
    // new name pushes the least recent one out once the list is full.
    void Push(const std::string& name);
    // Drops `name` from the list; nothing when it is not listed.
    void Remove(const std::string& name);

    const std::vector<std::string>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }

private:
    std::vector<std::string> entries_;
};

}  // namespace qm740
