#include "regional_settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

#include <locale.h>

// The numeric locale that the environment names. A locale the machine lacks
// would leave the C library's full stop in place, unseen.
bool UseRegion(Region region) {
    const char* locale = region == Region::German          ? "de_DE.UTF-8"
                         : region == Region::LongSeparator ? "ps_AF.UTF-8"  // U+066B
                                                           : "C.UTF-8";
    const locale_t named = newlocale(LC_NUMERIC_MASK, locale, nullptr);
    if (named == locale_t{}) return false;
    freelocale(named);
    return qputenv("LC_ALL", QByteArray(locale));
}

// Qt's own announcement of a changed locale.
void AnnounceRegionChange() {
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LocaleChange));
}
