// The transmit statistics reply parser on arbitrary bytes: no crash, short
// replies ignored, and what it stores is what the reply carried.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editors/ports/TransmitStatistics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm740;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto parsed = ParseTransmitStatistics(reply);
    if (reply.size() < 8) {
        if (parsed) std::abort();
        return 0;
    }
    if (!parsed || !parsed->totalTime[1]) std::abort();
    Configuration config;
    config.TXKeyupCount[3] = "kept";
    StoreTransmitStatistics(*parsed, config);
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        // A total time never keeps its decimal part, and no field holds the separator.
        if (parsed->totalTime[port] && (parsed->totalTime[port]->find('.') != std::string::npos ||
                                        parsed->totalTime[port]->find('*') != std::string::npos))
            std::abort();
        if (parsed->keyups[port] && parsed->keyups[port]->find('*') != std::string::npos) std::abort();
    }
    if (!parsed->keyups[3] && config.TXKeyupCount[3] != "kept") std::abort();
    return 0;
}
