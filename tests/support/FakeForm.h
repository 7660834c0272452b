// A stand-in for the main form: texts and indices in maps, result texts recorded, and a log of
// every edit read, so formulas, read orders and failures are tested without a window.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/FormBinding.h"

namespace testing_support {

class FakeForm : public calc::FormBinding {
public:
    // Installs itself as the form the calculation reads; the previous one comes back at the end.
    FakeForm() : previous_(calc::Frm1) { calc::Frm1 = this; }
    ~FakeForm() override { calc::Frm1 = previous_; }

    FakeForm& Text(const std::string& edit, const std::string& text)
    {
        texts_[edit] = text;
        return *this;
    }
    FakeForm& Index(const std::string& combo, int index)
    {
        indices_[combo] = index;
        return *this;
    }

    std::string EditText(std::string_view name) const override
    {
        reads.emplace_back(name);
        const auto it = texts_.find(name);
        return it == texts_.end() ? std::string() : it->second;
    }
    int ItemIndex(std::string_view name) const override
    {
        const auto it = indices_.find(name);
        return it == indices_.end() ? -1 : it->second;
    }
    void SetResultText(std::string_view name, const std::string& text) override
    {
        results[std::string(name)] = text;
    }

    // The result text of a field, or "<unset>" when the calculation never wrote it.
    std::string Result(const std::string& field) const
    {
        const auto it = results.find(field);
        return it == results.end() ? "<unset>" : it->second;
    }

    mutable std::vector<std::string> reads;  // edit names, in the order they were read
    std::map<std::string, std::string> results;

private:
    calc::FormBinding* previous_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, int, std::less<>> indices_;
};

}  // namespace testing_support
