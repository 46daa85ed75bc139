#include "form1.h"

#include <QApplication>
#include <QCloseEvent>

#include "application.h"
#include "close_confirmation.h"
#include "design_fonts.h"
#include "field_carets.h"
#include "label_fit.h"
#include "outer_frame.h"
#include "report_error.h"
#include "spoken_units.h"
#include "window_heading.h"

TForm1* Form1 = nullptr;

namespace {

// Where the window stands and how large it is, frame and caption bar
// included, at every start; and the client area that the classic frame (4-pixel
// borders, a 19-pixel caption bar) leaves inside it.
constexpr QRect kOuterFrame(362, 183, 348, 369);
constexpr QSize kClientArea(340, 342);

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    ApplyDesignFonts(this);
    FitLabelsToCaptions(this);
    ApplySystemColours();
    PlaceOuterFrame(this, kOuterFrame, kClientArea);
    PresentAsWindowHeading(Label1);
    DescribeUnitsInWords(this);
    ReportFieldCarets(this);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    Edit1->setFocus();
}

void TForm1::FormCloseQuery(QObject* /*Sender*/, bool& CanClose) {
    if (!ConfirmClose(this)) CanClose = false;
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
}

void TForm1::Button2Click(QObject* /*Sender*/) {
    const std::string headLoss = Application->Calculation().CalculateHeadLoss(
        Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString());
    Edit4->setText(QString::fromStdString(headLoss));
    // A long result reads from its first digit in the narrow field.
    Edit4->home(false);
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    const bool answered = RunHandler([&] { FormCloseQuery(this, canClose); });
    event->setAccepted(answered && canClose);
}

// The window in the button-face colour, its title on the menu colour, as the
// classic desktop paints them.
void TForm1::ApplySystemColours() {
    QPalette window = palette();
    window.setColor(QPalette::Window, window.color(QPalette::Button));
    setPalette(window);
    QPalette title = Label1->palette();
    title.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    Label1->setPalette(title);
}
