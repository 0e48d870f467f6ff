#include "shell/core/Caption.h"

#include "model/Settings.h"

namespace qm740 {
namespace {

constexpr std::size_t kLongestWholePath = 40;

// Characters, not bytes: a path with accented letters is no "longer" for them.
std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

std::string fGetCaption(const Configuration& config) {
    const std::string& file = config.DatFileName;
    return "Velmar MVK Programmer  " + config.ProgramVersion + "  " +
           (CharacterCount(file) <= kLongestWholePath ? file : FileNameOfPath(file));
}

}  // namespace qm740
