#pragma once
// The bank's text as searching reads it: the questions of every subject's
// visible papers with their options, analyses and case texts. The index built
// from it, its matching and ranking belong to search. Engine failures throw
// ESqliteException.

#include "bank/PaperRows.h"

#include <QByteArrayView>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

// One question's text as the index takes it. The views hold the stored UTF-8
// (empty for NULL) and stay valid only during the call that gives them.
struct QuestionText {
    qint64 id = 0;
    qint64 paperId = 0;
    bool hasTopic = false;    // TopicID holds a whole number …
    qint64 topicId = 0;       // … this one
    QByteArrayView fields[7]; // Topic, OpA … OpE, Analysis
};
struct CaseText {
    qint64 id = 0;
    QByteArrayView article;
};

// A question that holds a phrase, with everything a hit shows of it.
struct SearchRow {
    int subject = 0;   // subject number
    int kind = 0; // 0 single, 1 multiple, 2 case item
    qint64 paperId = 0;
    QString paper; // the paper's title
    QuestionRow question;
    QString texts[8]; // Topic, OpA … OpE, Analysis, then the case text ("" for none)
};

namespace SearchRows {
// Every question of the subject's visible papers, kind by kind in sheet order,
// then every case text of the subject, from the bank at path, read by the calling
// thread alone. failure is the first words of an engine error.
void readText(const QString& path, Subject subject, const QString& failure,
              const std::function<void(int kind, const QuestionText&)>& question,
              const std::function<void(const CaseText&)>& caseText);

// The questions of every subject's visible papers where a text field or the case
// text is LIKE pattern (escaped with \), by subject, paper, kind and id, at most
// rows of them.
QVector<SearchRow> matching(const QString& pattern, qint64 rows);
// The same for the given ids of each (subject number, kind), in no set order;
// ids no longer there or no longer matching are left out.
QVector<SearchRow> matchingAmong(const QString& pattern, const QHash<QPair<int, int>, QVector<qint64>>& ids);
} // namespace SearchRows
