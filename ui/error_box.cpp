#include "error_box.h"

#include <QMessageBox>

#include "application.h"
#include "errors.h"
#include "focus_return.h"

void ShowErrorMessage(const Exception& error) {
    const FocusReturn focusReturn;
    QMessageBox box(QMessageBox::Critical, Application->Title(),
                    QString::fromStdString(ShownMessage(error)), QMessageBox::Ok,
                    Application->MainForm());
    // The message quotes what the user typed; none of it may act as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
