#pragma once

class QWidget;

// Screen readers speak each field that the keyboard enters: every line edit
// of the form has reported its caret once before it can take the focus.
void ReportFieldCarets(QWidget* form);
