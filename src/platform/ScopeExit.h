#pragma once
#include <utility>

namespace qm740 {

// Runs `action` when the scope is left, by its end, a return or an
// exception: the one way here to undo a state a scope set up.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};

}  // namespace qm740
