#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/Configuration.h"

namespace qm740::testing {

// Whether `name` is one of `names`.
bool OneOf(std::string_view name, std::initializer_list<std::string_view> names);

// Why a dat value may come back changed from a trip through the test
// encoder's memory image and the decoder, the dat writer and reader: what
// the image cannot hold, another valid form of the same setting, the
// writer's own forms. Empty when it must come back as it went in. `original`
// is the configuration that was encoded.
std::string EncoderCaveat(std::string_view name, std::size_t index, const std::string& before,
                          const std::string& after, const Configuration& original);

// Why a difference is expected in one trip: empty when it is not.
using AllowedDatDifference = std::function<std::string(std::string_view name, std::size_t index,
                                                       const std::string& before, const std::string& after)>;

// Every dat value that came back changed from `original` to `reloaded`
// without `allowed` giving a reason, one line each ("Key(i): 'a' came back
// as 'b'"); empty when the trip kept everything.
std::string UnexpectedDatDifferences(Configuration& original, Configuration& reloaded,
                                     const AllowedDatDifference& allowed);

}  // namespace qm740::testing
