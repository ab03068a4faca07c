/*
 * Builds a dialog with one spin box per question kind, two radio buttons choosing which questions
 * are drawn first, a note, and start/cancel buttons. counts() and preference() read the chosen
 * values straight from the widgets, so the caller reads them after the dialog closes.
 */
#include "main/RandomPaperDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// On top of Qt::Dialog, only the title, system menu and close-button hints are set.
TFrmRandomPaper::TFrmRandomPaper(const QString& subject, const RandomPaper::Counts& defaults, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmRandomPaper"));
    setWindowTitle(QStringLiteral("《") + subject + QStringLiteral("》随机组卷"));
    auto* l = new QVBoxLayout(this);

    auto* counts = new QGroupBox(QStringLiteral("题量"), this);
    auto* form = new QFormLayout(counts);
    // Each spin box ranges from 0 to kMaxPerKind (999). Its default is clamped into that range, so
    // 1500 shows as 999 and -3 shows as 0.
    auto spin = [&](const char* name, int value) {
        auto* s = new QSpinBox(counts);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, kMaxPerKind);
        s->setValue(qBound(0, value, int(kMaxPerKind)));
        s->setSuffix(QStringLiteral(" 题"));
        return s;
    };
    sedSingle = spin("sedSingle", defaults.single);
    sedMulti = spin("sedMulti", defaults.multi);
    sedCase = spin("sedCase", defaults.cases);
    form->addRow(QStringLiteral("单项选择题："), sedSingle);
    form->addRow(QStringLiteral("多项选择题："), sedMulti);
    form->addRow(QStringLiteral("案例分析题（小题）："), sedCase);
    l->addWidget(counts);

    auto* prefer = new QGroupBox(QStringLiteral("优先抽取"), this);
    auto* pl = new QVBoxLayout(prefer);
    rbNeverWrong = new QRadioButton(QStringLiteral("从未做错的试题"), prefer);
    rbNeverWrong->setObjectName(QStringLiteral("rbNeverWrong"));
    rbWrongFirst = new QRadioButton(QStringLiteral("错题库中的试题"), prefer);
    rbWrongFirst->setObjectName(QStringLiteral("rbWrongFirst"));
    // The two radio buttons share a parent and are therefore exclusive. NeverWrong starts checked,
    // so preference() gives NeverWrong unless the user changes it.
    rbNeverWrong->setChecked(true);
    pl->addWidget(rbNeverWrong);
    pl->addWidget(rbWrongFirst);
    l->addWidget(prefer);

    lblNote = new QLabel(QStringLiteral("试题从本科目所有显示的试卷中随机抽取，案例分析题按整个案例抽取。"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    // Plain text format keeps the label from reading its text as markup.
    lblNote->setTextFormat(Qt::PlainText);
    lblNote->setWordWrap(true);
    l->addWidget(lblNote);

    auto* box = new QDialogButtonBox(this);
    btnOK = box->addButton(QStringLiteral("开始练习"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Wiring accepted to accept and rejected to reject lets the dialog's result tell which button
    // closed it.
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(box);
    setMinimumWidth(340);
}

RandomPaper::Counts TFrmRandomPaper::counts() const {
    // Braced initialisation fills Counts' members in declaration order: single, then multi, then
    // cases.
    return {sedSingle->value(), sedMulti->value(), sedCase->value()};
}

RandomPaper::Preference TFrmRandomPaper::preference() const {
    // Unless WrongFirst is checked, the preference is NeverWrong.
    return rbWrongFirst->isChecked() ? RandomPaper::Preference::WrongFirst : RandomPaper::Preference::NeverWrong;
}
