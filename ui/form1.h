#pragma once

#include <QWidget>

#include "ui_form1.h"

// The program's one window: three input fields (flow in m³/h, inner
// diameter in mm, length in m), the head loss in m, a button that computes
// it and one that empties the fields. Its components and their layout come
// from the design in form1.ui.
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    // Asks before the window closes; Cancel keeps it open.
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    // Empties the four fields.
    void Button1Click(QObject* Sender);
    // Computes the head loss from the three inputs into Edit4.
    void Button2Click(QObject* Sender);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ApplySystemColours();
};

// The program's one window, once created.
extern TForm1* Form1;
