// What reading a CSV text in pieces gives, written out as one text that two readings can be
// compared by: each cell ("cell:" its text), each record end ("end"), after each piece whether
// the reader stands between records and how many bytes it holds of an open cell, a quote out
// of place ("misplaced quote", nothing read after it) and an end inside a quoted cell
// ("open quote at the end"). Made by CsvTokens, and, where libcsv is present
// (SVC_HAVE_LIBCSV), by libcsv in the strict mode with no blank characters, the grammar
// CsvTokens reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cases/CsvTokens.h"

#ifdef SVC_HAVE_LIBCSV
#include <csv.h>
#endif

namespace csv_trace {

// How a text is read: cut at these places (ascending), its cells separated by `separator`,
// and by `later` (when not 0) from the first cut on.
struct Reading {
    std::vector<std::size_t> cuts;
    char separator = ',';
    char later = 0;
};

class Trace final : public cases::CsvTokens::Sink {
public:
    void Cell(std::string_view text) override { (text_ += "cell:").append(text) += '\n'; }
    void RecordEnd() override { text_ += "end\n"; }
    void Piece(bool atRecordStart, std::size_t openCellBytes)
    {
        text_ += "piece read: " + std::string(atRecordStart ? "between records" : "within a record") + ", open cell "
            + std::to_string(openCellBytes) + " bytes\n";
    }
    void Line(const char* what) { (text_ += what) += '\n'; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Calls read(piece, separator) for each piece of the text, then finish(): read returns
// false at a quote out of place; between pieces, piece(trace) notes the state.
template <class Read, class State, class Finish>
std::string Run(std::string_view text, const Reading& reading, Trace& trace, Read read, State state, Finish finish)
{
    std::size_t from = 0;
    for (std::size_t i = 0; i <= reading.cuts.size(); ++i) {
        const std::size_t to = i < reading.cuts.size() ? reading.cuts[i] : text.size();
        const char separator = i > 0 && reading.later != 0 ? reading.later : reading.separator;
        if (!read(text.substr(from, to - from), separator)) {
            trace.Line("misplaced quote");
            return trace.Text();
        }
        state();
        from = to;
    }
    if (!finish())
        trace.Line("open quote at the end");
    return trace.Text();
}

inline std::string OfTokens(std::string_view text, const Reading& reading)
{
    cases::CsvTokens tokens;
    Trace trace;
    return Run(
        text, reading, trace,
        [&](std::string_view piece, char separator) {
            tokens.SetSeparator(separator);
            return tokens.Feed(piece, trace);
        },
        [&] { trace.Piece(tokens.AtRecordStart(), tokens.OpenCellBytes()); }, [&] { return tokens.Finish(trace); });
}

#ifdef SVC_HAVE_LIBCSV
inline std::string OfLibcsv(std::string_view text, const Reading& reading)
{
    struct Parser {
        csv_parser p{};
        Parser() { csv_init(&p, CSV_STRICT | CSV_STRICT_FINI); }
        ~Parser() { csv_free(&p); }
    } parser;
    csv_set_space_func(&parser.p, [](unsigned char) { return 0; });
    constexpr int kRowNotBegun = 0;  // libcsv's parser state between records
    const auto cell = [](void* data, std::size_t size, void* trace) {
        static_cast<Trace*>(trace)->Cell(data == nullptr ? std::string_view() : std::string_view(static_cast<const char*>(data), size));
    };
    const auto end = [](int /*terminator*/, void* trace) { static_cast<Trace*>(trace)->RecordEnd(); };
    Trace trace;
    return Run(
        text, reading, trace,
        [&](std::string_view piece, char separator) {
            csv_set_delim(&parser.p, static_cast<unsigned char>(separator));
            return csv_parse(&parser.p, piece.data(), piece.size(), cell, end, &trace) == piece.size();
        },
        [&] { trace.Piece(parser.p.pstate == kRowNotBegun, parser.p.entry_pos); },
        [&] { return csv_fini(&parser.p, cell, end, &trace) == 0; });
}
#endif

}  // namespace csv_trace
