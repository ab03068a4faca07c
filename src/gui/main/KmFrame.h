#pragma once
// A subject page of the navigator: the wrong bank item, today's review (while
// questions are due), the random mock paper and the subject's visible papers,
// real papers first (grouped by real / mock and year when there are many), each
// with how often it was sat and its best score. The four pages differ only in their subject.

#include "practice/Paper.h"
#include "practice/PaperGroups.h"

#include <QSet>

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

class TFrameKm : public QWidget {
    Q_OBJECT
public:
    TFrameKm(int subject, QWidget* parent = nullptr);
    int subject() const { return m_subject; }
    QString subjectName() const;
    void tvClick();
    // Asks for the composition, draws and asks for a sitting on it.
    void BeginRandomPaper();
    // Lists the subject's papers again as the bank holds them now.
    void refill();

signals:
    // A click on a paper of the subject.
    void practiceRequested(int subject, const QString& title);
    // A click on the wrong bank item.
    void wrongBankRequested(int subject);
    // A paper put together here (the random mock paper), under its caption.
    void paperPracticeRequested(const Paper& paper, const QString& caption);

private:
    int m_subject;
    QTreeWidget* tv;
    QTreeWidgetItem* m_randomItem = nullptr;
    QTreeWidgetItem* m_reviewItem = nullptr; // only while questions are due
    void BeginReview();
    // Many papers: real / mock, then years, each collapsible.
    void fillGroups(const QVector<PaperGroups::Kind>& kinds, QVector<QTreeWidgetItem*>* papers);
    // Which groups the candidate left open or closed, kept across refills.
    void rememberExpansion();
    QSet<QString> m_expanded;  // "真题/2015年"
    QSet<QString> m_collapsed; // "模拟题"
    bool m_groupsSeen = false;
    bool m_filling = false;
};

class TFrameKm1 : public TFrameKm {
    Q_OBJECT
public:
    explicit TFrameKm1(QWidget* parent = nullptr) : TFrameKm(1, parent) {}
};
class TFrameKm2 : public TFrameKm {
    Q_OBJECT
public:
    explicit TFrameKm2(QWidget* parent = nullptr) : TFrameKm(2, parent) {}
};
class TFrameKm3 : public TFrameKm {
    Q_OBJECT
public:
    explicit TFrameKm3(QWidget* parent = nullptr) : TFrameKm(3, parent) {}
};
class TFrameKm4 : public TFrameKm {
    Q_OBJECT
public:
    explicit TFrameKm4(QWidget* parent = nullptr) : TFrameKm(4, parent) {}
};
