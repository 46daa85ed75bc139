#pragma once

#include <QObject>
#include <functional>

class Exception;

// The one place where every error that leaves an event handler ends: it is
// shown to the user through the display the application object installs,
// and the event loop goes on. Without a display, or when it fails, the
// message goes to the log (the terminal or the journal).
void ReportError(const Exception& error) noexcept;

using ErrorDisplay = std::function<void(const Exception&)>;
void SetErrorDisplay(ErrorDisplay display);

// Runs one of our event handlers on behalf of Qt. Whatever it throws ends in
// ReportError, so no exception unwinds through Qt's event dispatch. True when
// the handler ran to its end.
bool RunHandler(const std::function<void()>& handler) noexcept;

// Connects a signal to a handler of the form, which receives the sender of
// the event; the handler runs through RunHandler.
template <typename Sender, typename Signal, typename Form>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, Form* form,
                                       void (Form::*handler)(QObject*)) {
    return QObject::connect(sender, signal, form, [sender, form, handler] {
        RunHandler([&] { (form->*handler)(sender); });
    });
}
