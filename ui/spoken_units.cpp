/*
 * Swaps the accessible descriptions of a form's line edits for spoken words through a fixed table.
 */
#include "spoken_units.h"

#include <QLineEdit>

namespace {

struct SpokenUnit {
    const char16_t* shown;
    const char16_t* said;
};

constexpr SpokenUnit kSpokenUnits[] = {
    {u"m3/h", u"立方米每小时"},
    {u"mm", u"毫米"},
    {u"m", u"米"},
};

}  // namespace

void DescribeUnitsInWords(QWidget* form) {
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
        for (const SpokenUnit& unit : kSpokenUnits) {
            // The whole text must match: "m3/h" does not match "m", and a second call finds
            // nothing left to replace.
            if (field->accessibleDescription() == QStringView(unit.shown)) {
                field->setAccessibleDescription(QString::fromUtf16(unit.said));
                break;
            }
        }
    }
}
