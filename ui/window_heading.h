#pragma once

class QLabel;

// Shows screen readers a label as its window's heading: a heading named by
// its caption without the blanks that pad it, and read with the window's
// title when the window opens.
void PresentAsWindowHeading(QLabel* label);
