#include "window_heading.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

// Marks the label that the factory below presents as a heading.
constexpr char kHeading[] = "windowHeading";

class AccessibleHeading : public QAccessibleWidget {
  public:
    explicit AccessibleHeading(QLabel* label) : QAccessibleWidget(label, QAccessible::Heading) {}
};

QAccessibleInterface* HeadingInterface(const QString& /*className*/, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    return label && label->property(kHeading).toBool() ? new AccessibleHeading(label) : nullptr;
}

}  // namespace

void PresentAsWindowHeading(QLabel* label) {
    static const bool factoryInstalled = (QAccessible::installFactory(HeadingInterface), true);
    Q_UNUSED(factoryInstalled);
    label->setProperty(kHeading, true);
    const QString heading = label->text().trimmed();
    label->setAccessibleName(heading);
    // Orca reads a window's description with its title when the window opens.
    label->window()->setAccessibleDescription(heading);
    // Setting its caption made the label known to the accessibility layer as
    // a plain label; it is made again, as a heading, when next asked for.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(label);
        known && !dynamic_cast<AccessibleHeading*>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}
