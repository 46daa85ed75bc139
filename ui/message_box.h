#pragma once

#include <QMessageBox>

// The program's message boxes: modal to the whole program, their text plain
// (it may quote what the user typed, none of which may act as markup), and
// wide enough for their caption in a title bar that Qt draws itself.
class MessageBox : public QMessageBox {
  public:
    MessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
               QWidget* owner);

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void MakeRoomForCaption();
};
