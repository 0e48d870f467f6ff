#include "link/SerialLinkReplies.h"

namespace qm740 {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void ReplyJudge::Judge(char c) {
    if (check_ == ReplyCheck::RtcBoard) {
        if (c == '+' || c == 'G') verdict_ = LinkResult::Accepted;
        return;
    }
    // The controller's answer is the first character of its line; a line
    // that begins otherwise is no answer, whatever follows in it.
    if (line_.size() != 1) return;
    switch (c) {
        case '+': verdict_ = LinkResult::Accepted; break;
        case '-': verdict_ = LinkResult::Refused; break;
        case '$': verdict_ = LinkResult::RtcDetected; break;
        default: break;
    }
}

std::size_t ReplyJudge::Feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (verdict_) {
            // The rest of the judged line only goes into the record.
            if (IsLineEnd(c)) return i;
            if (line_.size() < kMaxReplyBytes) line_ += c;
            continue;
        }
        if (IsLineEnd(c)) {
            if (line_.empty()) continue;
            if (check_ == ReplyCheck::RtcBoard && line_ == "B") {
                verdict_ = LinkResult::Refused;
                return i;
            }
            lastLine_ = std::move(line_);
            line_.clear();
            continue;
        }
        if (line_.size() < kMaxReplyBytes) line_ += c;
        Judge(c);
    }
    // The board sends its "B" alone: when that is all there is, it is the answer.
    if (!verdict_ && check_ == ReplyCheck::RtcBoard && line_ == "B") verdict_ = LinkResult::Refused;
    return bytes.size();
}

}  // namespace qm740
