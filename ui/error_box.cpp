#include "error_box.h"

#include <QMessageBox>

#include "errors.h"
#include "focus_return.h"

void ShowErrorMessage(const Exception& error, const QString& caption, QWidget* owner) {
    const FocusReturn focusReturn;
    QMessageBox box(QMessageBox::Critical, caption, QString::fromStdString(ShownMessage(error)),
                    QMessageBox::Ok, owner);
    // The message quotes what the user typed; none of it may act as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
