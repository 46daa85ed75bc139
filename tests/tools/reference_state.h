#pragma once

#include <QByteArray>

// The record after flow 100 m³/h, diameter 100 mm, length 1000 m, in the
// record's order, each the shortest text of its double.
inline const QByteArray kReferenceState =
    "0.027777777777777776\t100\t1000\t365.2999999999993\t365.2999999999993\t1\t3.536776573484133\t"
    "0.007853981500000001\t3.1415926\t281.8672839506167";
