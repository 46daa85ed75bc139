#include "regional_settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

// The numeric locale that the environment names.
void UseRegion(Region region) {
    const char* locale = region == Region::German          ? "de_DE.UTF-8"
                         : region == Region::LongSeparator ? "ps_AF.UTF-8"  // U+066B
                                                           : "C.UTF-8";
    qputenv("LC_ALL", QByteArray(locale));
}

// Qt's own announcement of a changed locale.
void AnnounceRegionChange() {
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LocaleChange));
}
