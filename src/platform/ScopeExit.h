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

// Holds `flag` raised for the rest of the scope, and lowers it however the
// scope is left: a mark a window keeps while it works never outlives the
// work, an exception included.
//     const auto busy = RaisedForScope(busy_);
inline auto RaisedForScope(bool& flag) {
    flag = true;
    return ScopeExit([&flag] { flag = false; });
}

}  // namespace qm740
