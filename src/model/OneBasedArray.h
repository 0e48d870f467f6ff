#pragma once
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace qm740 {

// A fixed-size array indexed from 1 to N, as the configuration and the dat
// keys count. Every access is checked: an index out of range is a bug that
// must surface, never a silent neighbour's value.
template <typename T, std::size_t N>
class OneBasedArray {
public:
    static constexpr std::size_t Size = N;

    T& operator[](std::size_t index) { return values_[Check(index)]; }
    const T& operator[](std::size_t index) const { return values_[Check(index)]; }

    static constexpr std::size_t size() { return N; }
    void Fill(const T& value) { values_.fill(value); }

    auto begin() { return values_.begin(); }
    auto end() { return values_.end(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

    friend bool operator==(const OneBasedArray&, const OneBasedArray&) = default;

private:
    static std::size_t Check(std::size_t index) {
        if (index < 1 || index > N)
            throw std::out_of_range("index " + std::to_string(index) + " outside 1.." + std::to_string(N));
        return index - 1;
    }
    std::array<T, N> values_{};
};

}  // namespace qm740
