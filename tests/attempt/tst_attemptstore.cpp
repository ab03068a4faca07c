/*
 * Registers an empty test object with the shared test main.
 */
#include "support/TestMain.h"
class X : public QObject { Q_OBJECT };
LAW_TEST_MAIN(X)
#include "tst_attemptstore.moc"
