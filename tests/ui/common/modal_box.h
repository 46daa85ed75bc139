#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// What a person sees in a message box.
struct SeenBox {
    bool opened = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat textFormat = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* owner = nullptr;
    QStringList buttons;    // left to right, as labelled
    QString focusedButton;  // the button with the keyboard focus on opening
    QString defaultButton;
    QRect frame;
};

// How the person answers it: a key pressed where the focus is, a button
// clicked, or the box's close box.
struct Answer {
    enum Kind { Key, Click, CloseBox } kind;
    Qt::Key key = Qt::Key_unknown;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
};
Q_DECLARE_METATYPE(Answer)

inline Answer Press(Qt::Key key) {
    return {Answer::Key, key, QMessageBox::NoButton};
}
inline Answer Click(QMessageBox::StandardButton button) {
    return {Answer::Click, Qt::Key_unknown, button};
}
inline Answer CloseBox() {
    return {Answer::CloseBox};
}

// A button's caption as a person reads it, without the mnemonic marker.
inline QString ButtonText(QAbstractButton* button) {
    return button ? button->text().remove(u'&') : QString();
}

inline SeenBox Look(QMessageBox* box) {
    SeenBox seen;
    seen.opened = true;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.textFormat = box->textFormat();
    seen.modality = box->windowModality();
    seen.owner = box->parentWidget();
    QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    for (QPushButton* button : buttons) seen.buttons << ButtonText(button);
    seen.focusedButton = ButtonText(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    seen.defaultButton = ButtonText(box->defaultButton());
    seen.frame = box->frameGeometry();
    return seen;
}

inline void Give(QMessageBox* box, const Answer& answer) {
    switch (answer.kind) {
        case Answer::Key:
            QTest::keyClick(QApplication::focusWidget(), answer.key);
            break;
        case Answer::Click:
            QTest::mouseClick(box->button(answer.button), Qt::LeftButton);
            break;
        case Answer::CloseBox:
            box->close();
            break;
    }
}

// Arms the answer to the next modal box, then does what opens it. Returns
// what the box showed; opened stays false when no box came up. A key goes
// where the focus is once the box is active, as a person's key would; if the
// focus never reaches the box, the box is dismissed so the test fails rather
// than hangs.
template <typename Action>
SeenBox AnswerBox(const Answer& answer, Action action) {
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // A transient box counts as active with its owner; wait for the box itself.
        const bool active = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; });
        seen = Look(box);
        if (active && box->isAncestorOf(QApplication::focusWidget()))
            Give(box, answer);
        else
            box->done(QMessageBox::NoButton);
    });
    action();
    QCoreApplication::processEvents();  // a timer not taken by a box runs out here
    return seen;
}
