/*
 * Gives the dialog its title and a fixed size of 427 by 359.
 */
#include "WrongTestFrm.h"

TFrmWrongTest::TFrmWrongTest(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("错题练习"));
    setFixedSize(427, 359);
}
