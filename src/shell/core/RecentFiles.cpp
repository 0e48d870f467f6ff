/*
 * Keeps the list ordered and free of duplicates by moving a known name instead of inserting it
 * again.
 */
#include "shell/core/RecentFiles.h"

#include <algorithm>

namespace qm740 {

void RecentFiles::Push(const std::string& name) {
    if (name.find_first_not_of(" ") == std::string::npos) return;
    auto found = std::find(entries_.begin(), entries_.end(), name);
    if (found != entries_.end()) {
        // Only the entries above the name shift down: pushing C onto A, B, C gives C, A, B.
        std::rotate(entries_.begin(), found, found + 1);
        return;
    }
    entries_.insert(entries_.begin(), name);
    if (entries_.size() > kMaxFiles) entries_.resize(kMaxFiles);
}

void RecentFiles::Remove(const std::string& name) {
    entries_.erase(std::remove(entries_.begin(), entries_.end(), name), entries_.end());
}

}  // namespace qm740
