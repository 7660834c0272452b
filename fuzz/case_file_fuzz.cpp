// Fuzz target: the case-file reader on any bytes. Every input must be either a valid case, which
// is then written and read back to the same case, or one of the documented problems of a
// file's content, with its text; nothing else may leave the reader. Its JSON reader must read
// every input as Qt's does: the same problem at the same byte, or the same values.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "cases/CaseFile.h"
#include "tests/support/QtJsonDifference.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "case_file_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::string d = testing_support::Disagreement(bytes.toStdString()); !d.empty())
        Fail(("the JSON reader reads otherwise than Qt's: " + d).c_str());
    cases::Case c;
    try {
        c = cases::ParseCase(bytes);
    } catch (const cases::CaseProblem& problem) {
        using Kind = cases::CaseProblem::Kind;
        if (problem.kind() == Kind::NotReadable || problem.kind() == Kind::NotWritten)
            Fail("a problem of reading or writing a file from bytes in memory");
        if (std::string(problem.what()).empty())
            Fail("a problem without a text");
        return 0;
    } catch (...) {
        Fail("an undocumented exception");
    }
    for (int i = 0; i < cases::kSelectionCount; ++i)
        if (c.Selection(i) < -1 || c.Selection(i) >= cases::kSelections[i].itemCount)
            Fail("a selection beyond its list");
    if (!c.designPressure.empty()) {
        const std::optional<double> design = cases::DesignPressureValue(c.designPressure);
        if (!design || !(*design > 0 && *design <= cases::kMaxDesignPressure))
            Fail("a design pressure accepted that is not a number from above 0 to 100 MPa");
    }
    const QByteArray written = cases::CaseToJson(c);
    cases::Case back;
    try {
        back = cases::ParseCase(written);
    } catch (...) {
        Fail("a written case does not read back");
    }
    if (!back.SameValues(c) || cases::CaseToJson(back) != written)
        Fail("a written case reads back different");
    return 0;
}
