#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "link/LinkFailure.h"
#include "link/LinkResult.h"

namespace qm740 {

// The most of one reply line that is kept: a controller that babbles cannot
// make the link hold more than this.
inline constexpr std::size_t kMaxReplyBytes = 1024;

// Judges the reply to one command from its bytes, however they are split
// across reads. Leading CR and LF are skipped. Controller rule: the first
// character of a line decides ("+" accepts, "-" refuses, "$" is the RTC
// option); any other line is dropped at its line end. RTC board rule: "+" or
// "G" anywhere accepts; a line that is exactly "B" refuses (also when the
// "B" is all that has come so far, as the board sends it alone).
class ReplyJudge {
public:
    explicit ReplyJudge(ReplyCheck check) : check_(check) {}

    // Takes bytes until a verdict stands and then the rest of the judged line
    // (for the record); returns how many it took. What it did not take
    // follows the reply.
    std::size_t Feed(std::string_view bytes);
    const std::optional<LinkResult>& Verdict() const { return verdict_; }
    // The judged line, or else the last line heard (complete or not),
    // without CR and LF, at most kMaxReplyBytes long.
    const std::string& Line() const { return line_.empty() ? lastLine_ : line_; }

private:
    void Judge(char c);

    ReplyCheck check_;
    std::string line_;
    std::string lastLine_;
    std::optional<LinkResult> verdict_;
};

}  // namespace qm740
