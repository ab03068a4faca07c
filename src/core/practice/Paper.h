#pragma once
// A loaded paper: its questions in sheet order, everything practice needs to know
// about each one without asking the bank again.

#include "bank/Vocabulary.h"

struct QuestionRow;

#include <QString>
#include <QVector>

enum class PaperSelector { Normal, WrongBank };
// The question kind a source table names (Vocabulary::kindOfTable).
QuestionKind KindOfTable(const QString& table);

struct PaperQuestion {
    QString id;      // row id in the source table
    QString answer;  // the correct answer as stored
    QString score;   // as text, as stored
    QString table;   // source question table (Vocabulary::questionTable)
    QString topicId; // case text row, empty when NULL
    QuestionKind kind() const { return KindOfTable(table); }
    static PaperQuestion of(const QuestionRow& row);
};

struct Paper {
    int subject = 0;
    PaperSelector selector = PaperSelector::Normal;
    QString title;
    QVector<PaperQuestion> questions;

    int count() const { return int(questions.size()); }
    bool isEmpty() const { return questions.isEmpty(); }

    // The paper titled title (or the subject's wrong bank) from the program's
    // bank: single choice first, by id within a kind. Throws ESqliteException.
    static Paper Load(int subject, PaperSelector selector, const QString& title);

    // "单项选择题范围：1~40；多项选择题范围：41~70；案例分析题范围：71~90；"
    QString RangeCaption() const;
    int countOf(QuestionKind kind) const;
};
