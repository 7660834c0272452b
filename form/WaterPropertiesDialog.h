// "水和水蒸气物性": saturated water and steam at a pressure by IAPWS-IF97 (T_sat, h_f, h_g, h_fg,
// ρ_f, ρ_g, Z_g, k_g), and buttons that put q (and for a water case M, Z, T, k) into the form.
#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <optional>

#include "props/If97.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace form {

class WaterPropertiesDialog : public QDialog {
    Q_OBJECT

public:
    // `pressure`: the case's relieving pressure [MPa] when it can be worked out, with its symbol
    // ("Ps" or "Pd"), where q is looked up; `water`: the vapour's M, Z, T, k may be filled (a
    // liquid marked as water); `vapourPressure`: the cross-check's relieving pressure P1 [MPa abs],
    // at which the vapour is filled, as the comparison's note gives it (without it, at the
    // pressure in the field).
    WaterPropertiesDialog(std::optional<double> pressure, const QString& symbol, bool water, QWidget* parent,
                          std::optional<double> vapourPressure = std::nullopt);

    // The texts the buttons put into the form, as shown (empty when not available).
    QString LatentHeatText() const;

signals:
    void fillLatentHeat(const QString& q);
    // M, Z, T [°C], k of the saturated vapour.
    void fillVapour(const QString& m, const QString& z, const QString& t, const QString& k);

private:
    void Update();

    bool water_;
    QLineEdit* pressure_;
    QLabel* status_;
    std::map<QString, QLabel*> values_;  // by objectName
    QPushButton* fillQ_;
    QPushButton* fillVapour_;
    props::if97::Saturation state_;
    std::optional<props::if97::Saturation> vapourState_;  // at P1, when given
};

}  // namespace form
