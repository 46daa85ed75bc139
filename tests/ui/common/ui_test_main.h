#pragma once

#include <QtTest>

#include "application.h"
#include "float_mode.h"
#include "test_program.h"

// Starts a UI test the way the program starts, with the program's own
// application object; the tests' own conversions compute in the
// calculation's floating-point mode.
#define UI_TEST_MAIN(TestObject)                                                          \
    TEST_PROGRAM_CLASS(TestObject, InitFloatMode(); TApplication application(argc, argv); \
                       application.setAttribute(Qt::AA_Use96Dpi, true);)
