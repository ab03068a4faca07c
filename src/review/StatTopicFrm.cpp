/*
 * Builds the question statistics window: framed by InitFormFrame, given a size, and holding one
 * string grid in its layout.
 */
#include "StatTopicFrm.h"

#include "app/MainFrm.h"
#include "platform/StringGrid.h"

#include <QVBoxLayout>

TFrmStatTopic::TFrmStatTopic(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("试题统计"));
    InitFormFrame(this);
    resize(644, 442);
    auto* l = new QVBoxLayout(this);
    sg = new TStringGrid(this);
    l->addWidget(sg);
}
