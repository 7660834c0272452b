// "算例信息": the project, tag and note that identify a case, the sheet's document number and
// revision, the vessel's design pressure, and whether its liquid is water.
#pragma once

#include <QDialog>

#include "cases/Case.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace form {

class CaseInfoDialog : public QDialog {
    Q_OBJECT

public:
    // Starts from the identification, design pressure and water mark of `info`.
    CaseInfoDialog(const cases::Case& info, QWidget* parent);
    // Writes what the dialog holds into the identification, design pressure and water mark of `info`.
    void ApplyTo(cases::Case& info) const;

private:
    // Says in the dialog what is wrong with the design pressure, and allows OK only without a problem.
    void CheckDesignPressure();

    QLineEdit* project_;
    QLineEdit* tag_;
    QLineEdit* docNo_;
    QLineEdit* revision_;
    QLineEdit* designPressure_;
    QLabel* designProblem_;
    QPlainTextEdit* note_;
    QCheckBox* water_;
    QDialogButtonBox* buttons_;
};

}  // namespace form
