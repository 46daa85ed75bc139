#pragma once

class QWidget;

// Asks "确实要关闭吗?" over the window, modally. True when the answer is OK;
// Cancel, Esc and the box's own close box answer false.
bool ConfirmClose(QWidget* window);
