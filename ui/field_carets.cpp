#include "field_carets.h"

#include <QLineEdit>

// A line edit reports its caret's first position whenever that comes: for an
// empty field entered by Tab, as it selects its (empty) text on taking the
// focus, which Qt 6.4 reports only afterwards. Orca steps onto the field in
// silence on the caret, then takes the focus for no change, and the field is
// never spoken. Reported here, while no field has the focus, the caret has
// nothing new to report on Tab; a field with text reports its selection
// instead, which Orca leaves to the focus.
void ReportFieldCarets(QWidget* form) {
    for (QLineEdit* field : form->findChildren<QLineEdit*>())
        field->setCursorPosition(field->cursorPosition());
}
