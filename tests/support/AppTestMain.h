#pragma once
// The main function of a window test: the application is the program's own
// (with its standard error box), so that an error thrown out of a handler
// reached by a click ends up where the user would see it.
#include "platform/ui/ErrorBox.h"

#include <QTest>

#define LD_APP_TEST_MAIN(TestObject)                                                                     \
    int main(int argc, char* argv[])                                                                    \
    {                                                                                                    \
        ld::ui::ErrorBoxApplication app(argc, argv);                                                    \
        TestObject tc;                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                       \
        return QTest::qExec(&tc, argc, argv);                                                            \
    }
