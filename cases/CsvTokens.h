// The cells and records of CSV text, fed in pieces of any size (a quote or a CR LF may be cut
// between two pieces: the result is the same).
//
// The grammar: a cell that starts with a quote is quoted and runs to the next quote that is
// followed by a separator or a line end, a doubled quote inside standing for one quote; any
// other cell runs to the next separator or line end and may hold no quote. A line end is a CR,
// an LF, or any run of them: a line with nothing on it is no record, and "a,\n" is two cells,
// the second empty. Blanks around a cell are part of its text. The last record needs no line
// end. This is the grammar libcsv reads in its strict mode with no blank characters
// (CSV_STRICT | CSV_STRICT_FINI, a space function that is always 0), and it reads alike
// byte for byte: the same cells, record ends, problems, and cell sizes between the pieces.
//
// Plain C++ (no Qt, no library) so that every build, the WebAssembly one as well, reads
// tables the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cases {

class CsvTokens {
public:
    // Where the cells and record ends go, in their order.
    class Sink {
    public:
        // A cell's text, unquoted, valid during the call only.
        virtual void Cell(std::string_view text) = 0;
        virtual void RecordEnd() = 0;

    protected:
        ~Sink() = default;
    };

    // The separator of cells: a comma unless set; any byte but a quote, a CR or an LF. It may
    // be set between two pieces.
    void SetSeparator(char separator) { separator_ = separator; }

    // Reads the next piece: false at a quote out of place (in a cell that is not quoted, or a
    // closing quote followed by anything but a separator, a line end or a second quote). What
    // came before that quote has gone to the sink; nothing more may be fed after a false.
    bool Feed(std::string_view piece, Sink& sink);
    // Ends the text: the last cell and record when it has no line end at its end. False when
    // the text ends inside a quoted cell (and nothing goes to the sink). The tokens are then
    // ready for another text.
    bool Finish(Sink& sink);

    // Between two records: nothing of a record read yet (a line end may have been).
    bool AtRecordStart() const { return state_ == State::RecordStart; }
    // The bytes held for the cell being read, not yet ended. After what may be the closing
    // quote of a quoted cell, that quote is held as well: it is only known to close the cell
    // when a separator or line end follows.
    std::size_t OpenCellBytes() const { return cell_.size(); }

private:
    enum class State : unsigned char {
        RecordStart,    // between records
        CellStart,      // after a separator
        Unquoted,       // within a cell that is not quoted
        Quoted,         // within a quoted cell
        QuoteInQuoted,  // after a quote within a quoted cell: its end, or the first of two
    };
    void EndCell(Sink& sink);

    State state_ = State::RecordStart;
    char separator_ = ',';
    std::string cell_;
};

}  // namespace cases
