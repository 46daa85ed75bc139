#include "application_title.h"

#include <algorithm>

QString ApplicationTitle(const QString& programPath) {
    const qsizetype separator =
        std::max(programPath.lastIndexOf(u'/'), programPath.lastIndexOf(u'\\'));
    QString name = programPath.mid(separator + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    // The first character is a whole code point: a surrogate pair stays intact.
    const qsizetype first = (name.size() > 1 && name.at(0).isHighSurrogate()) ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}
