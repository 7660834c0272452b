// The water and steam notes (IAPWS-IF97) among the calculation sheet's 注意.
#include <QString>
#include <algorithm>

#include "calc/WaterNotes.h"
#include "sheet/Sheet.h"

namespace sheet {

void SetWaterNotes(Sheet& sheet, const std::vector<std::string>& notes)
{
    const QString prefix = QString::fromUtf8(calc::kWaterNotePrefix);
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [&](const QString& n) { return n.startsWith(prefix); }),
                      sheet.notes.end());
    for (const std::string& note : notes)
        sheet.notes << QString::fromStdString(note);
}

}  // namespace sheet
