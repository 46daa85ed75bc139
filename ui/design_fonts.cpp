/*
 * Sets the families on the form, then pixel sizes widget by widget.
 */
#include "design_fonts.h"

#include <QFont>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "desktop_look.h"

namespace {

void ApplyCharacterHeight(QWidget* widget) {
    const QVariant height = widget->property("characterHeight");
    if (!height.isValid()) return;
    // Starting from the widget's current font keeps the inherited families when only the size
    // changes.
    QFont font = widget->font();
    font.setPixelSize(height.toInt());
    widget->setFont(font);
}

}  // namespace

void ApplyDesignFonts(QWidget* form) {
    QFont font = form->font();
    font.setFamilies(DesignFontFamilies());
    form->setFont(font);
    // The form first: its children inherit the family from it.
    ApplyCharacterHeight(form);
    // The search is recursive, so widgets in nested containers are reached too.
    for (QWidget* child : form->findChildren<QWidget*>()) ApplyCharacterHeight(child);
}
