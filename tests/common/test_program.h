#pragma once

#include <QtTest>

// The test classes of one part of the program are built into one test
// program, which runs the class whose source file its first argument names,
// as CTest names the test, and hands QtTest the rest:
//
//     calc_tests tst_head_loss -v2
//
// One program to link for each part instead of one for each class: the
// Windows build links all of static Qt into every test program.

namespace test_program {

using Start = int (*)(int argc, char** argv);

// Makes START the class of SOURCE_FILE (its __FILE__); returns true.
bool Register(const char* source_file, Start start);

}  // namespace test_program

// Registers TestObject, run after the set-up that follows it (the application
// object it needs, if any), in place of QtTest's QTEST_*MAIN. No source path
// for QFINDTESTDATA: the tests' data are built in as resources.
#define TEST_PROGRAM_CLASS(TestObject, ...)                                \
    namespace {                                                            \
    int Run##TestObject(int argc, char** argv) {                           \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__                                                        \
        TestObject test;                                                   \
        return QTest::qExec(&test, argc, argv);                            \
    }                                                                      \
    [[maybe_unused]] const bool registered##TestObject =                   \
        test_program::Register(__FILE__, Run##TestObject);                 \
    }

// A class that needs no application object, as QTEST_APPLESS_MAIN.
#define TEST_APPLESS_CLASS(TestObject) TEST_PROGRAM_CLASS(TestObject)

// A class that needs an event loop but no window, as QTEST_GUILESS_MAIN.
#define TEST_GUILESS_CLASS(TestObject)                               \
    TEST_PROGRAM_CLASS(TestObject, QCoreApplication app(argc, argv); \
                       app.setAttribute(Qt::AA_Use96Dpi, true);)
