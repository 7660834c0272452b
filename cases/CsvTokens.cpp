// A state machine over the bytes of CSV text; runs of ordinary bytes within a cell are
// copied in one piece.
#include "cases/CsvTokens.h"

#include <cstring>

namespace cases {

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

void CsvTokens::EndCell(Sink& sink)
{
    // A quoted cell's closing quote has been held with its text.
    if (state_ == State::QuoteInQuoted)
        cell_.pop_back();
    sink.Cell(cell_);
    cell_.clear();
}

bool CsvTokens::Feed(std::string_view piece, Sink& sink)
{
    const char* p = piece.data();
    const char* const end = p + piece.size();
    while (p != end) {
        switch (state_) {
        case State::RecordStart:
            if (IsLineEnd(*p)) {  // a blank line, or the second byte of CR LF
                ++p;
                break;
            }
            [[fallthrough]];
        case State::CellStart: {
            const char c = *p++;
            if (c == '"') {
                state_ = State::Quoted;
            } else if (c == separator_) {
                EndCell(sink);
                state_ = State::CellStart;
            } else if (IsLineEnd(c)) {  // after a separator: the record's last cell is empty
                EndCell(sink);
                sink.RecordEnd();
                state_ = State::RecordStart;
            } else {
                cell_ += c;
                state_ = State::Unquoted;
            }
            break;
        }
        case State::Unquoted: {
            const char* stop = p;
            while (stop != end && *stop != separator_ && *stop != '"' && !IsLineEnd(*stop))
                ++stop;
            cell_.append(p, stop);
            p = stop;
            if (p == end)
                break;
            if (*p == '"')
                return false;
            EndCell(sink);
            if (*p++ == separator_) {
                state_ = State::CellStart;
            } else {
                sink.RecordEnd();
                state_ = State::RecordStart;
            }
            break;
        }
        case State::Quoted: {
            const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
            const char* const stop = quote == nullptr ? end : quote + 1;
            cell_.append(p, stop);
            p = stop;
            if (quote != nullptr)
                state_ = State::QuoteInQuoted;
            break;
        }
        case State::QuoteInQuoted: {
            const char c = *p++;
            if (c == '"') {  // a doubled quote: one quote of the text, which is held already
                state_ = State::Quoted;
            } else if (c == separator_) {
                EndCell(sink);
                state_ = State::CellStart;
            } else if (IsLineEnd(c)) {
                EndCell(sink);
                sink.RecordEnd();
                state_ = State::RecordStart;
            } else {
                return false;
            }
            break;
        }
        }
    }
    return true;
}

bool CsvTokens::Finish(Sink& sink)
{
    const State last = state_;
    if (last == State::Quoted) {
        cell_.clear();
        state_ = State::RecordStart;
        return false;
    }
    if (last != State::RecordStart) {
        EndCell(sink);
        sink.RecordEnd();
    }
    state_ = State::RecordStart;
    return true;
}

}  // namespace cases
