// "选型与校核": the suggested API 526 orifice of the last completed calculation and the checks
// of the valve the user chooses for the case, worked out again at every keystroke.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "calc/CrossCheck.h"
#include "calc/ValveSelection.h"
#include "cases/Valve.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace form {

// What the selection starts from: the completed calculation's inputs and its cross-check.
struct ValveView {
    calc::ValveSelectionInput input;  // without the API products and the valve
    calc::CrossCheckResult cross;
    std::vector<std::string> invalid;  // why the results are not usable (the status is then 无效)
};

// The selection of a view with the chosen valve's texts.
calc::ValveSelectionResult ValveSelectionOfView(const ValveView& view, const cases::ValveTexts& valve);

// The selection as one HTML page: the rows, a problem with the texts, the notes and the checklist.
QString ValveSelectionHtml(const ValveView& view, const cases::ValveTexts& valve);

class ValveDialog : public QDialog {
    Q_OBJECT

public:
    ValveDialog(QWidget* parent, const ValveView& view, const cases::ValveTexts& valve);
    cases::ValveTexts Texts() const;
    void SetView(const ValveView& view);

signals:
    // The user changed the choice (typed, chose, or cleared it).
    void valveChanged(const cases::ValveTexts& valve);

private:
    void Changed();
    void Show();

    ValveView view_;
    QLabel* page_;
    QLineEdit* model_;
    QLineEdit* dnIn_;
    QLineEdit* dnOut_;
    QLineEdit* pn_;
    QComboBox* type_;
    QComboBox* letter_;
    QLineEdit* area_;
    QLineEdit* k_;
    QLineEdit* kb_;
};

}  // namespace form
