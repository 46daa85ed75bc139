#pragma once

#include <QtTest>

#include "application.h"
#include "form1.h"

// Each test function gets a window as a fresh start shows it: created by the
// application object, shown, active, with the focus where it starts.
inline void ShowFreshForm() {
    Application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

// The record of the window's calculations.
inline const TCalcState& Record() {
    return Application->Calculation().CalcState();
}

inline void DiscardForm() {
    delete Form1;
    Form1 = nullptr;
}
