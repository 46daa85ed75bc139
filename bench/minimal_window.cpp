// The least a Qt 6 program can do to show the same window: the sixteen
// widgets with their texts, places and fonts, built in code, and nothing
// else. The start-up benchmark measures the real program against it.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

struct Place {
    int left, top, width, height;
};

// The form becomes the parent and owns the widget, so callers never delete the returned pointer.
// The place is relative to the form.
template <typename Widget>
Widget* Add(QWidget* form, const char* text, Place place, int pixelSize) {
    auto* widget = new Widget(QString::fromUtf8(text), form);
    widget->setGeometry(place.left, place.top, place.width, place.height);
    // This is a copy that already has the form's families, so the form's font is set before the
    // first Add. The change takes effect only through setFont.
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    widget->setFont(font);
    return widget;
}

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the first widget; being declared first, it is also destroyed last.
    QApplication application(argc, argv);
    QWidget form;
    form.setWindowTitle("Form1");
    QFont font = form.font();
    font.setFamilies({"MS Sans Serif", "WenQuanYi Micro Hei"});
    font.setPixelSize(11);
    form.setFont(font);
    form.setGeometry(362, 183, 340, 342);

    auto* title = Add<QLabel>(&form, "铸铁管路沿程损失计算         ", {16, 8, 304, 29}, 24);
    // Starting from the title's own font keeps its 24 pixels when bold is added.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet("color: red");
    Add<QLabel>(&form, "管路流量:    ", {48, 64, 105, 24}, 19);
    Add<QLabel>(&form, "管路直径:    ", {48, 104, 105, 24}, 19);
    Add<QLabel>(&form, "管路长度:    ", {48, 144, 105, 24}, 19);
    Add<QLineEdit>(&form, "", {168, 64, 73, 21}, 11);
    Add<QLineEdit>(&form, "", {168, 104, 73, 21}, 11);
    Add<QLineEdit>(&form, "", {168, 144, 73, 21}, 11);
    Add<QLabel>(&form, "m3/h  ", {264, 64, 43, 20}, 16);
    Add<QLabel>(&form, "mm", {264, 104, 26, 20}, 16);
    Add<QLabel>(&form, "m", {264, 144, 13, 20}, 16);
    Add<QLabel>(&form, "____________________________________", {16, 176, 324, 20}, 16);
    Add<QPushButton>(&form, "取消", {64, 216, 73, 25}, 19);
    Add<QPushButton>(&form, "确定", {192, 216, 73, 25}, 19);
    Add<QLabel>(&form, "管路损失:    ", {48, 280, 105, 24}, 19);
    Add<QLineEdit>(&form, "", {168, 280, 73, 21}, 11);
    Add<QLabel>(&form, "m", {264, 280, 13, 20}, 16);

    // Shown last, because children added to a visible parent would stay hidden until shown
    // themselves.
    form.show();
    // The buttons are connected to nothing; the loop ends when the window is closed.
    return application.exec();
}
