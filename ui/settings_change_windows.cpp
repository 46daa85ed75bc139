#include "settings_change.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>

#include <windows.h>

namespace {

// Windows announces changed settings with WM_SETTINGCHANGE (once called
// WM_WININICHANGE) to every top-level window; a restarted taskbar sends
// "TaskbarCreated". Qt's Windows platform turns neither into an event, so
// this filter posts the one that the application already answers. Every
// window hears the broadcast; reading the settings again is harmless.
class SettingsChangeFilter : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit SettingsChangeFilter(QCoreApplication& application)
        : QObject(&application), application_(application) {
        application.installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG") return false;
        const UINT id = static_cast<const MSG*>(message)->message;
        if (id == WM_SETTINGCHANGE || id == taskbarCreated_)
            QCoreApplication::postEvent(&application_, new QEvent(QEvent::LocaleChange));
        return false;
    }

  private:
    QCoreApplication& application_;
    const UINT taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
};

}  // namespace

void ForwardSettingsChanges(QCoreApplication& application) {
    new SettingsChangeFilter(application);  // a child: it lives as long as the application
}
