#include "label_fit.h"

#include <QFontMetrics>
#include <QLabel>

void FitLabelsToCaptions(QWidget* form) {
    for (QLabel* label : form->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        // The advance counts trailing blanks, which are part of the caption.
        const QSize caption(metrics.horizontalAdvance(label->text()), metrics.height());
        label->resize(label->size().expandedTo(caption));
    }
}
