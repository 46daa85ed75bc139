#include "settings_change.h"

// Locale changes reach Qt here as QEvent::LocaleChange already; there is no
// other announcement to listen for.
void ForwardSettingsChanges(QCoreApplication& /*application*/) {}
