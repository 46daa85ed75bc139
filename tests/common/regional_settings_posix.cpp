#include "regional_settings.h"

#include <QByteArray>
#include <QtGlobal>

// The numeric locale that the environment names.
void UseRegion(Region region) {
    qputenv("LC_ALL", QByteArray(region == Region::German ? "de_DE.UTF-8" : "C.UTF-8"));
}
