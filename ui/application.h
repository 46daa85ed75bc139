#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "head_loss.h"

class Exception;
class QSessionManager;

// The program's application object: it carries the application title and
// icon, creates the forms and owns them, runs the event loop, shows the
// errors that leave event handlers, keeps the program's calculator, whose
// decimal separator follows the user's, and answers the session manager.
class TApplication : public QApplication {
    Q_OBJECT

  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The title derived from the program file's name: the taskbar's text and
    // the error boxes' caption.
    const QString& Title() const { return title_; }

    // The program's one calculator: its record lives as long as the program.
    Calculator& Calculation() { return calculator_; }

    // The first form created, until it is destroyed.
    QWidget* MainForm() const { return mainForm_; }

    // Creates a form, sets the program's reference to it, and keeps it until
    // the application ends (or until someone else deletes it).
    template <typename Form>
    void CreateForm(Form*& reference) {
        reference = new Form;
        Adopt(reference);
    }

    // Shows the main form in the state the launcher asked for and runs the
    // event loop until it closes.
    int Run();

    // Shows an error in the error box: the title as its caption, over the
    // main form. Every error that leaves an event handler comes here.
    void ShowException(const Exception& error);

  protected:
    bool event(QEvent* event) override;

  private:
    void Adopt(QWidget* form);
    void CommitData(QSessionManager& manager);

    QString title_;
    Calculator calculator_;
    QPointer<QWidget> mainForm_;
    std::vector<QPointer<QWidget>> forms_;
};

// The program's one application object, while it exists.
extern TApplication* Application;
