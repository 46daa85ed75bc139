/*
 * Runs an exception's text through a modal box.
 */
#include "error_box.h"

#include "errors.h"
#include "focus_return.h"
#include "message_box.h"

void ShowErrorMessage(const Exception& error, const QString& caption, QWidget* owner) {
    // Declared before the box, so its destructor restores the focus after the box is destroyed.
    const FocusReturn focusReturn;
    MessageBox box(QMessageBox::Critical, caption, QString::fromStdString(ShownMessage(error)),
                   QMessageBox::Ok, owner);
    box.exec();
}
