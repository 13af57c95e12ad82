#include "platform/ui/decimal_spin_box.h"

#include <QLocale>

namespace vk::ui {

namespace {

constexpr QChar kPoint = u'.';
constexpr QChar kComma = u',';

QString withPoints(QString text) {
    return text.replace(kComma, kPoint);
}

} // namespace

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    // A point and no group separator: the form of every number the programs show.
    setLocale(QLocale::c());
}

QValidator::State DecimalSpinBox::validate(QString& text, int& pos) const {
    const QString marked = withPoints(text);
    QString read = marked;
    int readPos = pos;
    QValidator::State state = QDoubleSpinBox::validate(read, readPos);
    if (state == QValidator::Invalid && marked.count(kPoint) > 1) {
        // A number's digits with more than one decimal mark: not one number. Such a text is shown
        // but never accepted: committing it brings the last value back.
        QString unmarked = QString(marked).remove(kPoint);
        int unmarkedPos = 0;
        if (QDoubleSpinBox::validate(unmarked, unmarkedPos) != QValidator::Invalid) {
            state = QValidator::Intermediate;
            read = marked;
            readPos = pos;
        }
    }
    if (state != QValidator::Invalid) {
        text = read;
        pos = readPos;
    }
    return state;
}

double DecimalSpinBox::valueFromText(const QString& text) const {
    return QDoubleSpinBox::valueFromText(withPoints(text));
}

void DecimalSpinBox::fixup(QString& text) const {
    text = withPoints(text);
    QDoubleSpinBox::fixup(text);
}

} // namespace vk::ui
