#pragma once

class QCoreApplication;

// Makes a change of the user's regional settings reach the application as
// QEvent::LocaleChange where the platform does not send that event itself.
void ForwardSettingsChanges(QCoreApplication& application);
