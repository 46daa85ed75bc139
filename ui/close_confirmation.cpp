#include "close_confirmation.h"

#include <QScreen>
#include <QShowEvent>

#include "focus_return.h"
#include "message_box.h"

namespace {

// A message box that stands in the middle of its owner's screen rather than
// over the owner.
class ScreenCentredBox : public MessageBox {
  public:
    using MessageBox::MessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        MessageBox::showEvent(event);  // sizes the box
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
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
