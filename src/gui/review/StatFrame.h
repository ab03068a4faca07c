#pragma once
#include <QWidget>

class QTreeWidget;

// The statistics page of the navigator: results history, paper list,
// question count, 备考评估 and the laws answered worst, each opened as a window of its own by whoever owns them.
class TFrameStat : public QWidget {
    Q_OBJECT
public:
    // The windows the page's nodes ask for, in node order.
    enum class Window { ExamResults, Papers, Questions, Readiness, WeakLaws };

    explicit TFrameStat(QWidget* parent = nullptr);

    void sTreeView1Click();

signals:
    void windowRequested(TFrameStat::Window window);

private:
    QTreeWidget* sTreeView1;
};
