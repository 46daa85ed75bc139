#pragma once

#include <QtTest>

#include "application.h"
#include "decimal_mark.h"
#include "float_mode.h"
#include "test_program.h"

// Starts a UI test the way the program starts: the floating-point mode, the
// decimal separator, then the program's own application object.
#define UI_TEST_MAIN(TestObject)                                         \
    TEST_PROGRAM_CLASS(TestObject, InitFloatMode(); ReloadDecimalMark(); \
                       TApplication application(argc, argv);             \
                       application.setAttribute(Qt::AA_Use96Dpi, true);)
