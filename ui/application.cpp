#include "application.h"

#include <QIcon>
#include <QSessionManager>

#include "application_title.h"
#include "close_confirmation.h"
#include "desktop_look.h"
#include "error_box.h"
#include "report_error.h"
#include "session_end.h"
#include "settings_change.h"
#include "start_state.h"
#include "user_decimal_mark.h"

TApplication* Application = nullptr;

namespace {

void ShowMainForm(QWidget& form, StartState state) {
    switch (state) {
        case StartState::Maximized:
            form.showMaximized();
            break;
        case StartState::MinimizedWithoutActivation:
            // A window shown minimised for the first time is not activated.
            form.showMinimized();
            break;
        case StartState::Normal:
            form.show();
            break;
    }
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      title_(ApplicationTitle(arguments().value(0, applicationFilePath()))),
      calculator_(UserDecimalMark()) {
    // Only the application name: a display name would be appended to every
    // window caption on X11, and the window's caption bar reads "Form1" alone.
    setApplicationName(title_);
    setWindowIcon(QIcon(QStringLiteral(":/mainicon.xpm")));
    ApplyDesktopStyle(*this);
    ForwardSettingsChanges(*this);
    connect(this, &QGuiApplication::commitDataRequest, this, &TApplication::CommitData,
            Qt::DirectConnection);
    SetErrorDisplay([this](const Exception& error) { ShowException(error); });
    Application = this;
}

TApplication::~TApplication() {
    for (const QPointer<QWidget>& form : forms_) delete form;
    SetErrorDisplay(nullptr);
    Application = nullptr;
}

int TApplication::Run() {
    if (mainForm_) ShowMainForm(*mainForm_, RequestedStartState());
    return exec();
}

void TApplication::ShowException(const Exception& error) {
    ShowErrorMessage(error, title_, mainForm_);
}

bool TApplication::event(QEvent* event) {
    // Qt's word for a change of the user's regional settings.
    if (event->type() == QEvent::LocaleChange)
        RunHandler([this] { calculator_.SetDecimalMark(UserDecimalMark()); });
    // Quit comes when the session manager ends the session, after CommitData
    // has asked the user (or could not ask anyone). Qt would close every
    // window, and the window would ask a second time.
    if (event->type() == QEvent::Quit) {
        exit(0);
        return true;
    }
    return QApplication::event(event);
}

void TApplication::Adopt(QWidget* form) {
    forms_.emplace_back(form);
    if (!mainForm_) mainForm_ = form;
}

void TApplication::CommitData(QSessionManager& manager) {
    RunHandler([&] {
        const bool mayEnd =
            SessionMayEnd(manager.allowsInteraction(), [this] { return ConfirmClose(mainForm_); });
        if (!mayEnd) manager.cancel();
    });
}
