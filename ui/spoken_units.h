#pragma once

class QWidget;

// Each field's unit, its accessible description, in the words a speech
// engine says: as written, "m3/h" is read out letter by letter. The captions
// beside the fields stay as they are.
void DescribeUnitsInWords(QWidget* form);
