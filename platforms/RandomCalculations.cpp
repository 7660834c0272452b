// Random calculations through the fake form, one line per case with every result text, the
// error box's text and the math library's errors, and after a completed calculation the
// cross-check's five cells (W_api, A_api, orifice, A/A_api, check), so that two platforms'
// lines can be compared (platforms/compare-digits.sh). Every field is a random decimal up to 9,999,999 with up to four
// decimals, every selection random; the same seed gives the same cases everywhere.
// Usage: random_calculations CASES
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>

#include "calc/Calculation.h"
#include "calc/CrossCheckForm.h"
#include "calc/CrossCheckText.h"
#include "runtime/MathLib.h"
#include "runtime/NumberText.h"
#include "tests/support/FakeForm.h"

namespace {

// Integer arithmetic only, so the texts do not depend on the platform's printf.
std::string RandomDecimal(std::mt19937_64& random)
{
    std::string text = std::to_string(random() % 10000000u);
    const auto decimals = static_cast<std::size_t>(random() % 5);
    if (decimals > 0) {
        if (text.size() <= decimals)
            text.insert(0, decimals + 1 - text.size(), '0');
        text.insert(text.size() - decimals, ".");
    }
    return text;
}

int Pick(std::mt19937_64& random, int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: random_calculations CASES\n");
        return 2;
    }
    rt::PinDecimalSeparator('.');
    std::string mathErrors;
    rt::SetMathErrorHook([&](const rt::MathError& e) { mathErrors += rt::MathErrorText(e) + ";"; });
    std::mt19937_64 random(7);
    const long cases = std::atol(argv[1]);
    for (long i = 0; i < cases; ++i) {
        testing_support::FakeForm form;
        for (int k = 1; k <= 17; ++k)
            form.Text("Edit" + std::to_string(k), RandomDecimal(random));
        form.Index("ComboBoxEx1", Pick(random, 2)).Index("ComboBoxEx2", Pick(random, 3));
        form.Index("ComboBoxEx3", Pick(random, 4)).Index("ComboBoxEx4", Pick(random, 3));
        form.Index("ComboBoxEx5", Pick(random, 3));
        mathErrors.clear();
        std::string failure;
        std::string crossCheck;
        try {
            const calc::CalculationValues values = calc::RunCalculation();
            const bool drainageCredit = Pick(random, 2) == 1;
            for (const std::string& cell :
                 calc::CrossCheckCells(calc::CrossCheckOf(calc::CrossCheckCaseOfForm(values), drainageCredit)))
                crossCheck += " " + cell;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        std::printf("%ld", i);
        for (const auto& [field, text] : form.results)
            std::printf(" %s=%s", field.c_str(), text.c_str());
        std::printf(" |%s|%s|%s\n", failure.c_str(), mathErrors.c_str(), crossCheck.c_str());
    }
    return 0;
}
