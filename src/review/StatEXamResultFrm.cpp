#include "StatEXamResultFrm.h"

#include "platform/StringGrid.h"

#include <QVBoxLayout>

TFrmStatEXamResult::TFrmStatEXamResult(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("学习成绩分析"));
    resize(688, 512);
    auto* l = new QVBoxLayout(this);
    sg = new TStringGrid(this);
    l->addWidget(sg);
}
