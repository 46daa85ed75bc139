#include "close_confirmation.h"

#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

#include "focus_return.h"

namespace {

// A message box that stands in the middle of its owner's screen rather than
// over the owner.
class ScreenCentredBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sizes the box
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
};

}  // namespace

bool ConfirmClose(QWidget* window) {
    const FocusReturn focusReturn;
    ScreenCentredBox box(QMessageBox::Question, QStringLiteral("Confirm"),
                         QStringLiteral("确实要关闭吗?"), QMessageBox::Ok | QMessageBox::Cancel,
                         window);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
