#pragma once
// The rows the review windows read and clear: the result history, questions per
// subject and kind, the paper titles, the size of a wrong bank. Which of them a
// window asks for is review's; the statements and their rows are here. Engine
// failures throw ESqliteException.

#include "bank/Vocabulary.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

class BankTransaction;

// One stored result, each column as the engine gives it as text.
struct ExamResultRow {
    QString satAt;   // "yyyy-MM-dd hh:mm:ss"
    QString subject; // the subject's name
    QString kind;    // the kind of questions practised
    QString count;   // questions
    QString right;
    QString wrong;
    QString accuracy; // percent, rounded to two decimals
};

// One result about to be written: a submission's tally of one kind.
struct ResultRow {
    QString subject;
    QString kind; // "单项选择题", "多项选择题", "案例分析题"
    int count = 0;
    int right = 0;
    int wrong = 0;
    double accuracy = 0;
};

// Which results to read; nothing means any.
struct ResultFilter {
    std::optional<QString> subject;
    std::optional<QString> kind;
};

// The number of questions of one kind of one subject.
struct KindCountRow {
    int number = 0; // 1 … 12, subject by subject, kind by kind
    QString name;   // "《综合法律知识》单项选择题" …
    qint64 total = 0;
};

// A visible paper's title in one of eight lists: real papers of subjects 1 … 4
// (lists 0 … 3), then mock papers (4 … 7).
struct PaperTitleRow {
    int list = 0;
    QString title;
};

namespace ResultRows {
// The result history, newest first. The statement and its bound values are
// given for a check of its text.
QVector<ExamResultRow> examResults(const ResultFilter& filter);
QString examResultsQuery(const ResultFilter& filter);
QVariantList examResultsValues(const ResultFilter& filter);
// Deletes every stored result inside the caller's transaction.
void clear(BankTransaction& t);
QString clearStatement();

// Twelve rows, by number.
QVector<KindCountRow> kindCounts();
QString kindCountQuery();

// Titles of visible papers whose title says 真题 (real lists) or 模拟 (mock lists).
QVector<PaperTitleRow> paperTitles();
QString paperTitleQuery();

// The subject's questions marked wrong whose paper exists.
qint64 wrongCount(Subject subject);
QString wrongCountQuery(Subject subject);
// Sets every count of times missed, or every wrong mark, of the subject to 0,
// one statement per kind; false when one failed (it was reported then).
bool clearWrongTimes(Subject subject);
bool clearWrongMarks(Subject subject);
QStringList clearWrongTimesStatements(Subject subject);
QStringList clearWrongMarksStatements(Subject subject);
} // namespace ResultRows
