#include "practice/BankPresence.h"

#include "practice/AttemptStore.h"
#include "bank/SqliteHelper.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

QVector<int> BankPresence::missingQuestions(const Paper& paper) {
    QVector<int> gone;
    QHash<QString, QVector<int>> byTable;
    for (int i = 0; i < paper.count(); ++i) {
        if (AttemptStore::IsValidReference(paper.questions[i]))
            byTable[paper.questions[i].table] << i;
        else
            gone << i; // not a question row at all
    }
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        const QVector<int>& idx = it.value();
        // Batches stay under the engine's limit of bound values.
        for (int from = 0; from < idx.size(); from += 500) {
            const int n = int(qMin<qsizetype>(500, idx.size() - from));
            QVariantList ids;
            QStringList marks;
            for (int k = 0; k < n; ++k) {
                ids << paper.questions[idx[from + k]].id;
                marks << QStringLiteral("?");
            }
            auto rows = QueryTable(
                QStringLiteral("select id from %1 where id in (%2)").arg(it.key(), marks.join(QLatin1Char(','))), ids);
            QSet<QString> present;
            for (; !rows->Eof(); rows->Next())
                present.insert(rows->FieldAsString(0));
            for (int k = 0; k < n; ++k)
                if (!present.contains(paper.questions[idx[from + k]].id))
                    gone << idx[from + k];
        }
    }
    std::sort(gone.begin(), gone.end());
    return gone;
}

Attempt BankPresence::withoutQuestions(const Attempt& attempt, const QVector<int>& gone) {
    const QSet<int> out(gone.cbegin(), gone.cend());
    Paper paper;
    paper.km = attempt.paper().km;
    paper.selector = attempt.paper().selector;
    paper.title = attempt.paper().title;
    QVector<GivenAnswer> answers;
    int current = -1;
    for (int i = 0; i < attempt.count(); ++i) {
        if (out.contains(i))
            continue;
        if (current < 0 && i >= attempt.shown())
            current = int(paper.questions.size());
        paper.questions << attempt.question(i);
        answers << attempt.answer(i);
    }
    if (current < 0)
        current = int(paper.questions.size()) - 1;
    Attempt result(std::move(paper), attempt.subjectName());
    result.Restore(answers, current, attempt.remainingSeconds(), attempt.examMode());
    return result;
}
