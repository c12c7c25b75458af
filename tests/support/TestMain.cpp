// Test entry point: isolates every test program from the real user's files, then runs GoogleTest
// inside a QCoreApplication (core tests) or, offscreen, the program's own application object
// (widget tests), whose delivery of input the cases then go through.
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <QLoggingCategory>
#include <QThreadPool>
#include <gtest/gtest.h>

#ifdef VELLUMARCH_TEST_WITH_WIDGETS
#include "app/Application.h"
using TestApplication = Application;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    TestEnvironment environment; // before the application reads any path
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    // Cases read the program's diagnostic lines, which a user's run leaves off.
    QLoggingCategory::setFilterRules(QStringLiteral("vellumarch.diagnostics.debug=true"));
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Work a case left running on other threads (the settings writer, a listing) ends before the
    // application and the process's statics go: a thread still using them while they are
    // destroyed corrupts the heap at exit, and the program fails after its cases passed.
    UserDefaults::shared().flush();
    QThreadPool::globalInstance()->waitForDone(10000);
    return result;
}
