// The headless binding and the calculate command run on it.
#include "cases/HeadlessForm.h"

#include <stdexcept>
#include <utility>

#include "calc/Calculation.h"
#include "calc/WaterNotes.h"
#include "runtime/ErrorText.h"
#include "runtime/Errors.h"
#include "runtime/MathLib.h"

namespace cases {

// Every read of the calculation asks it, so it is kept to a few comparisons.
int ControlNumber(std::string_view name, std::string_view prefix, int count)
{
    // A number has one or two digits and no leading zero; any other shape leaves n at 0 and is
    // refused below. "ComboBoxEx5" with a prefix of 10 characters gives n = 5 and the index 4;
    // "Edit01" throws.
    const std::size_t p = prefix.size();
    int n = 0;
    if (name.size() == p + 1 && name[p] >= '1' && name[p] <= '9')
        n = name[p] - '0';
    else if (name.size() == p + 2 && name[p] >= '1' && name[p] <= '9' && name[p + 1] >= '0' && name[p + 1] <= '9')
        n = (name[p] - '0') * 10 + (name[p + 1] - '0');
    if (n < 1 || n > count || name.substr(0, p) != prefix)
        throw std::out_of_range("no control " + std::string(name));
    return n - 1;
}

std::size_t EditBit(std::string_view edit) { return static_cast<std::size_t>(ControlNumber(edit, "Edit", kFieldCount)); }

HeadlessForm::HeadlessForm(const Case& c)
{
    // Texts are stored by control number, not by position in kFields, because the calculation asks
    // for them by control name.
    for (int i = 0; i < kFieldCount; ++i)
        texts_[ControlNumber(kFields[i].edit, "Edit", kFieldCount)] = c.Field(i);
    for (int i = 0; i < kSelectionCount; ++i)
        indices_[ControlNumber(kSelections[i].combo, "ComboBoxEx", kSelectionCount)] = c.Selection(i);
}

std::string HeadlessForm::EditText(std::string_view name) const
{
    // Noted before the text is handed out, so that when its conversion throws, LastRead still
    // names the field at fault.
    lastRead_ = ControlNumber(name, "Edit", kFieldCount);
    read_.set(static_cast<std::size_t>(lastRead_));
    return texts_[lastRead_];
}

int HeadlessForm::ItemIndex(std::string_view name) const
{
    return indices_[ControlNumber(name, "ComboBoxEx", kSelectionCount)];
}

void HeadlessForm::SetResultText(std::string_view name, const std::string& text)
{
    results_[ControlNumber(name, "StaticText", kResultCount)] = text;
}

HeadlessCalculator::HeadlessCalculator() : previousForm_(calc::Frm1)
{
    // The hook holds this object's address and stays installed for its whole life; with
    // mathErrors_ null, outside a run, it drops errors silently.
    previousHook_ = rt::SetMathErrorHook([this](const rt::MathError& error) {
        if (mathErrors_ == nullptr || !rt::IsShownToUser(error.kind))
            return;
        mathErrors_->push_back(rt::MathErrorText(error));
    });
}

HeadlessCalculator::~HeadlessCalculator()
{
    // Each calculator puts back what it found, so nested ones must end in reverse order of
    // creation.
    rt::SetMathErrorHook(std::move(previousHook_));
    calc::Frm1 = previousForm_;
}

CaseReport HeadlessCalculator::Calculate(const Case& c, ReportParts parts, const calc::ValveChoice* valve)
{
    HeadlessForm form(c);
    CalculationRecord record;
    std::optional<calc::CalculationValues> values;
    calc::Frm1 = &form;
    mathErrors_ = &record.mathErrors;
    // The cross-check, the selection and the notes read the fields the calculation has read,
    // again and again.
    calc::NumberMemo memo(form);
    try {
        values = calc::RunCalculation();
    } catch (const rt::EConvertError&) {
        // Only a failed conversion blames a field: the last one read is the one whose text was no
        // number. Other exceptions leave just the message.
        record.error = rt::WithPeriod(rt::ExceptionMessage(std::current_exception()));
        record.failedEdit = form.LastRead();
    } catch (...) {
        record.error = rt::WithPeriod(rt::ExceptionMessage(std::current_exception()));
    }
    // Recording stops before the record is moved away, so math errors raised while the report is
    // made are not added to it.
    mathErrors_ = nullptr;
    // Taken before the report is made, since its checks may read the form too. After a failure
    // these hold what was read and written up to that point.
    record.editsRead = form.Read();
    record.results = form.Results();
    memo.Reuse();
    CaseReport report = ReportOfRun(c, std::move(record), values ? &*values : nullptr, parts, valve);
    calc::Frm1 = previousForm_;
    return report;
}

std::optional<double> HeadlessCalculator::LatentHeatPressure(const Case& c)
{
    // The form is passed directly, so calc::Frm1 is left alone here.
    HeadlessForm form(c);
    return calc::LatentHeatPressureOfForm(form);
}

}  // namespace cases
