#pragma once

class QWidget;

// Labels size themselves to their captions. The design's label sizes are
// those its captions take in "MS Sans Serif"; where the font actually used
// needs more room, a label grows from its designed top-left corner rather
// than cut its caption off. It never shrinks below the design.
void FitLabelsToCaptions(QWidget* form);
