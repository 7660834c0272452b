// The water and steam notes (IAPWS-IF97) among the calculation sheet's 注意.
#include "calc/WaterNotes.h"
#include "sheet/doc/Document.h"
#include "sheet/doc/Parts.h"

namespace sheet::doc {

void SetWaterNotes(Document& doc, const std::vector<std::string>& notes)
{
    RemoveNotes(doc, {calc::kWaterNotePrefix});
    doc.notes.insert(doc.notes.end(), notes.begin(), notes.end());
}

}  // namespace sheet::doc
