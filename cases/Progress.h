// A progress line on the error stream, rewritten in place ("\r") as work goes on: the batch's
// rows, then the plant sheets' pages. Shown only when asked (on a terminal), at most four times
// a second, and ended with a newline before anything else is written to the stream.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace cases {

class Progress {
public:
    // The line for `done` steps at `perSecond` steps a second, e.g. "已计算 256 行，每秒 1200 行".
    using LineText = std::function<std::string(long done, double perSecond)>;

    // `shown`: whether to write at all. `checkMask`: the clock is read only when the count of steps
    // has none of these bits set (0xFF: every 256th step, for steps of microseconds; 0 for every
    // step, for steps of milliseconds).
    Progress(bool shown, std::FILE* err, LineText text, long checkMask);
    ~Progress() { EndLine(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // One more step done.
    void Step();
    // All done: the final count, and the line ended.
    void Done();
    // Ends the line, so that what follows on the error stream starts a line of its own.
    void EndLine();

private:
    using Clock = std::chrono::steady_clock;
    void Print(Clock::time_point now);

    bool shown_;
    bool printed_ = false;
    std::FILE* err_;
    LineText text_;
    long checkMask_;
    long done_ = 0;
    Clock::time_point start_;
    Clock::time_point last_;
};

}  // namespace cases
