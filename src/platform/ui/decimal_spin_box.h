#pragma once
// The spin box of real-valued numeric controls. It shows its number with a point, and reads a comma
// typed in a number as the decimal mark too, whatever the desktop's locale: a French or German user
// types "0,5" by habit and means 0.5. A text with more than one decimal mark ("1,2,3", "1.000,5") is
// not one number: it is never accepted, and the field keeps its last value.
#include <QDoubleSpinBox>

namespace vk::ui {

class DecimalSpinBox final : public QDoubleSpinBox {
public:
    explicit DecimalSpinBox(QWidget* parent);

    // A comma typed is turned into a point as it is typed.
    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    // Never turns a text that is not one number into another number (Qt's own fixup drops the C
    // locale's group separator, the comma).
    void fixup(QString& text) const override;
};

} // namespace vk::ui
