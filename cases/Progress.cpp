// The progress line: throttled to the clock, rewritten in place.
#include "cases/Progress.h"

#include <utility>

namespace cases {

namespace {
constexpr auto kInterval = std::chrono::milliseconds(250);  // at most four lines a second
}

Progress::Progress(bool shown, std::FILE* err, LineText text, long checkMask)
    : shown_(shown), err_(err), text_(std::move(text)), checkMask_(checkMask), start_(Clock::now()), last_(start_)
{
}

void Progress::Step()
{
    ++done_;
    if (!shown_ || (done_ & checkMask_) != 0)
        return;
    const auto now = Clock::now();
    if (now - last_ < kInterval)
        return;
    last_ = now;
    Print(now);
}

void Progress::Done()
{
    if (!shown_)
        return;
    Print(Clock::now());
    EndLine();
}

void Progress::EndLine()
{
    if (printed_)
        std::fputc('\n', err_);
    printed_ = false;
}

void Progress::Print(Clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const std::string line = "\r" + text_(done_, seconds > 0 ? static_cast<double>(done_) / seconds : 0.0);
    std::fwrite(line.data(), 1, line.size(), err_);
    std::fflush(err_);
    printed_ = true;
}

}  // namespace cases
