#pragma once
// 薄弱法律: how well the candidate answers the questions citing each law, from
// the answer log and the law index (bank/LawIndex), and a paper of one law's
// questions to practise it. Widget-free.

#include "practice/Paper.h"

#include <QString>
#include <QVector>

namespace WeakLaws {
// Fewer answers than this say too little about a law to rank it.
constexpr int kMinAnswers = 5;
// The questions a practice paper of one law holds at most.
constexpr int kPaperLimit = 30;

struct Row {
    QString law;
    int answered = 0; // answers logged to questions citing the law
    int right = 0;
    QString last; // the latest answer, "yyyy-MM-dd hh:mm:ss"
    double accuracy() const { return answered > 0 ? double(right) / answered : 0.0; }
};

struct Report {
    QVector<Row> ranked; // answered at least kMinAnswers times, weakest first
    QVector<Row> scarce; // answered fewer times (数据不足), in the same order
};

// The laws of a subject's answered questions, the index brought up to date
// first. A bank that never logged an answer is not written. Throws ESqliteException.
Report Of(int subject);

// Weakest first: lower accuracy, then more answers, then the law's title.
bool Weaker(const Row& a, const Row& b);

// At most limit of the subject's questions citing law on shown papers, drawn at
// random: questions in the wrong bank or ever answered wrong first, a case with
// all its items or not at all; in sheet order (kinds, then ids). Throws ESqliteException.
Paper Practice(int subject, const QString& law, int limit, quint32 seed);
// The paper's title and the practice caption, "公司法专项练习" (the main window
// shows a caption in 《》 of its own).
QString PaperTitle(const QString& law);
} // namespace WeakLaws
