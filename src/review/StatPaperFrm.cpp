/*
 * Builds a titled window whose layout holds a single string grid.
 */
#include "StatPaperFrm.h"

#include "platform/StringGrid.h"

#include <QVBoxLayout>

TFrmStatPaper::TFrmStatPaper(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("套题统计"));
    auto* l = new QVBoxLayout(this);
    sg = new TStringGrid(this);
    l->addWidget(sg);
}
