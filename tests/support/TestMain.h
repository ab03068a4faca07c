#pragma once
// Test entry point: the program's own application object (Chinese dialogs, the
// default error box catching what a handler did not), dialogs in test mode.
#include "widgets/Dialogs.h"
#include "widgets/LawApplication.h"
#include "support/ThreadsGone.h"

#include <QtTest>

#define LAW_TEST_MAIN(TestObject)                                                                                      \
    int main(int argc, char** argv) {                                                                                  \
        LawTest::SettleThreadsAtExit();                                                                                \
        LawApplication app(argc, argv);                                                                                \
        Dialogs::SetTestMode(true);                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
