#include "message_box.h"

#include <QApplication>
#include <QFontMetrics>

namespace {

// In a Wayland session Qt draws the title bar: the caption centred in the
// whole bar, in the program's font at 14 pixels, and cut where the three
// buttons at its right end begin. QMessageBox leaves room for a window
// manager's title bar only, so a short box showed "Confirn".
constexpr int kCaptionPixels = 14;
constexpr int kButtonsEnd = 77;  // from the bar's right end: three buttons, their spacing
constexpr int kSideBorder = 3;

int WidthForCaption(const QString& caption) {
    QFont font = QApplication::font();
    font.setPixelSize(kCaptionPixels);
    // Centred, the caption needs the buttons' room on both sides, and a pixel
    // more to stand clear of them.
    return QFontMetrics(font).horizontalAdvance(caption) + 2 * (kButtonsEnd + 1) -
           2 * kSideBorder;
}

}  // namespace

MessageBox::MessageBox(Icon icon, const QString& caption, const QString& text,
                       StandardButtons buttons, QWidget* owner)
    : QMessageBox(icon, caption, text, buttons, owner) {
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::ApplicationModal);
}

bool MessageBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    // QMessageBox sizes itself anew on each of these.
    if (event->type() == QEvent::LayoutRequest) MakeRoomForCaption();
    return handled;
}

void MessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);  // sizes the box
    MakeRoomForCaption();
}

void MessageBox::MakeRoomForCaption() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    const int width = WidthForCaption(windowTitle());
    if (this->width() < width) setFixedWidth(width);
}
