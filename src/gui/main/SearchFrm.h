#pragma once
// Searching the bank (Ctrl+F in the main window): a word or phrase in the question
// texts, options, analyses and case texts of every subject. A found question opens
// in the main window within the found set of its subject, which can also be
// practised as a paper.

#include "search/BankSearch.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TFrmSearch : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSearch(QWidget* parent = nullptr);

protected:
    // The index is built while the phrase is typed, whenever the window comes up.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

public:

    // Searches for the text in the box; a blank box changes nothing.
    void Search();
    // The search box takes the keys with its text selected, to be typed over.
    void focusSearchBox();
    // Starts the found set of the hit's subject, on that question.
    void ShowHit(int index);
    // Practises the found set of the chosen hit's subject (the first hit's when none is chosen).
    void btnPracticeClick();
    const QVector<BankSearch::Hit>& hits() const { return m_hits; }

signals:
    // Practice of a found set under its caption, shown from question first
    // (0-based; -1: wherever a new sitting starts).
    void practiceRequested(const Paper& paper, const QString& caption, int first);

private:
    // Asks for the found set of the hit's subject as a paper, and where the hit stands in it.
    bool practise(int index, bool showHit);

    QVector<BankSearch::Hit> m_hits;
    QString m_phrase;

private:
    // ---- controls (reached from outside by their object names) ----
    QLineEdit* edtSearch;
    QPushButton* btnSearch;
    QTreeWidget* lvResult;
    QLabel* lblCount;
    QPushButton* btnPractice;
};
