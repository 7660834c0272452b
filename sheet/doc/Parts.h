// Helpers of the sheet's parts: what each puts in again on each call takes out first.
#pragma once

#include <initializer_list>
#include <string_view>

#include "sheet/doc/Document.h"

namespace sheet::doc {

// Takes out the sections with that heading.
void RemoveSections(Document& doc, std::string_view heading);
// The parts one after another, `separator` between them.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator);

// Takes out the notes of 注意 that start with one of `starts`.
void RemoveNotes(Document& doc, std::initializer_list<std::string_view> starts);

}  // namespace sheet::doc
