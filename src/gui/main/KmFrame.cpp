#include "main/KmFrame.h"

#include "widgets/Dialogs.h"
#include "widgets/Fonts.h"
#include "widgets/ImageList.h"
#include "main/RandomPaperDlg.h"
#include "practice/ReviewPaper.h"
#include "bank/SqliteHelper.h"
#include "bank/BankSchema.h"
#include "bank/Questions.h"
#include "widgets/SqliteWidgets.h"

#include <QDate>
#include <QLabel>
#include <QRandomGenerator>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrameKm::TFrameKm(int subject, QWidget* parent) : QWidget(parent), m_subject(subject) {
    setObjectName(QStringLiteral("TFrameKm%1").arg(subject));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setRootIsDecorated(false);
    tv->setIndentation(23);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setSelectionMode(QAbstractItemView::SingleSelection);
    tv->setIconSize(QSize(20, 20));
    tv->setFont(TahomaFont(15));
    l->addWidget(tv);

    auto* wrongItem = new QTreeWidgetItem(tv);
    wrongItem->setText(0, QStringLiteral("错题库练习"));
    wrongItem->setIcon(0, SharedImagePair(10, 11));
    m_randomItem = new QTreeWidgetItem(tv);
    m_randomItem->setText(0, RandomPaper::kTitle);
    m_randomItem->setIcon(0, SharedImagePair(10, 11));

    refill();

    connect(tv, &QTreeWidget::clicked, this, [this] { Guarded([this] { tvClick(); }); });
}

void TFrameKm::refill() {
    // The two items of the subject stay; the papers are read again, so a renamed,
    // hidden or deleted paper is never offered under its old title.
    // Taking the current paper's item away would make the item above it current,
    // highlighting 随机组卷 as if it had been chosen: nothing is current instead.
    const int fixed = m_reviewItem ? 3 : 2;
    const bool paperCurrent = tv->currentItem() && tv->indexOfTopLevelItem(tv->currentItem()) >= fixed;
    if (paperCurrent || (m_reviewItem && tv->currentItem() == m_reviewItem))
        tv->setCurrentItem(nullptr);
    while (tv->topLevelItemCount() > fixed)
        delete tv->takeTopLevelItem(fixed);
    // Today's review sits after the wrong bank while anything is due; a bank
    // that cannot be read leaves it out rather than stop the page.
    int due = 0;
    try {
        due = ReviewPaper::DueCount(m_subject, QDate::currentDate());
    } catch (const ESqliteException&) {
        due = 0;
    }
    if (due > 0 && !m_reviewItem) {
        m_reviewItem = new QTreeWidgetItem();
        tv->insertTopLevelItem(1, m_reviewItem);
        m_reviewItem->setIcon(0, SharedImagePair(10, 11));
    } else if (due == 0 && m_reviewItem) {
        delete m_reviewItem;
        m_reviewItem = nullptr;
    }
    if (m_reviewItem)
        m_reviewItem->setText(0, QStringLiteral("%1（%2 题）").arg(ReviewPaper::kTitle).arg(due));
    const int subject = m_subject;
    FillTreeView(tv, [subject] { return Papers::shownTitles(Subject(subject)); }, 10, 11);
}

QString TFrameKm::subjectName() const { return BankSchema::SubjectName(m_subject); }

void TFrameKm::tvClick() {
    QTreeWidgetItem* item = tv->currentItem();
    if (!item || !item->isSelected())
        return;
    if (item == m_randomItem) {
        BeginRandomPaper();
    } else if (item == m_reviewItem) {
        BeginReview();
    } else if (tv->indexOfTopLevelItem(item) != 0) {
        emit practiceRequested(m_subject, item->text(0));
    } else {
        emit wrongBankRequested(m_subject);
    }
}

void TFrameKm::BeginReview() {
    const Paper due = ReviewPaper::Due(m_subject, QDate::currentDate(), ReviewPaper::Limit());
    if (due.isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("提示"), QStringLiteral("今天没有要复习的试题。"), Dialogs::Icon::Information);
        refill();
        return;
    }
    emit paperPracticeRequested(due, ReviewPaper::kTitle);
}

void TFrameKm::BeginRandomPaper() {
    TFrmRandomPaper dialog(subjectName(), RandomPaper::DefaultCounts(m_subject), window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const RandomPaper::Counts wanted = dialog.counts();
    const RandomPaper::Result drawn =
        RandomPaper::Draw(m_subject, wanted, dialog.preference(), QRandomGenerator::global()->generate());
    if (drawn.paper.isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("提示"),
                            wanted == RandomPaper::Counts{0, 0, 0} ? QStringLiteral("没有要抽取的试题。")
                                                                   : RandomPaper::ShortageText(wanted, drawn),
                            Dialogs::Icon::Information);
        return;
    }
    const QString shortage = RandomPaper::ShortageText(wanted, drawn);
    if (!shortage.isEmpty())
        Dialogs::MessageBox(QStringLiteral("提示"), shortage, Dialogs::Icon::Information);
    emit paperPracticeRequested(drawn.paper, RandomPaper::kTitle);
}
