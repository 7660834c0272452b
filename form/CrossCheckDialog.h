// "对照计算": this program's results beside the API 521 / 520 / 526 figures of the same case, the
// capacity ratio and its two parts with the verdict, the known causes, every API step to redo by
// hand, the assumptions, and the drainage option of the case.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "calc/CaseStatus.h"
#include "calc/CrossCheckForm.h"
#include "calc/ValveSelection.h"

class QCheckBox;
class QLabel;
class QScrollArea;

namespace form {

// What the comparison shows: the gathered case, its result, and the four result texts as shown.
struct CrossCheckView {
    calc::CrossCheckCase crossCase;
    calc::CrossCheckResult result;
    std::array<QString, 4> shown;  // W, Ar, A, d
    bool drainageCredit = false;
    std::vector<std::string> waterNotes;  // IAPWS-IF97 notes on q and the vapour (calc/WaterNotes.h)
    std::vector<std::string> invalid;     // why the results are not usable (calc::InvalidReasons)
    calc::ValveSelectionResult selection; // with the case's valve
    calc::CaseVerdict verdict;            // the case's one status
};

// The comparison as one HTML page: the side-by-side table, the verdict with its detail, the API
// steps and the assumptions.
QString CrossCheckHtml(const CrossCheckView& view);

// A dialog's page: `page` set up as selectable rich text named `name`, in a scroll area to put in
// the dialog's layout.
QScrollArea* ScrollingPage(QLabel* page, const QString& name);

class CrossCheckDialog : public QDialog {
    Q_OBJECT

public:
    explicit CrossCheckDialog(QWidget* parent);
    void SetView(const CrossCheckView& view);

signals:
    // The user ticked or cleared "有充分的排液和消防措施".
    void drainageCreditChanged(bool credit);
    // The user asked for "选型…".
    void valveSelectionRequested();

private:
    QLabel* page_;
    QCheckBox* drainage_;
};

}  // namespace form
