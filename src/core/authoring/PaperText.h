#pragma once
// A paper as a plain text file that an author can write and correct in any
// editor (docs/paper-format.md): reading it into questions and writing it back.
// No bank access here; BankEditor moves papers between the bank and this form.

#include <QString>
#include <QStringList>
#include <QVector>

#include "authoring/ImportProgress.h"
#include "bank/Vocabulary.h"

#include <stdexcept>

struct QuestionDraft; // bank/QuestionRules.h

namespace PaperText {

struct Question {
    QuestionKind kind = QuestionKind::Single;
    QString topic;
    QStringList options = QStringList(5); // A..E, empty when absent
    QString answer;                       // letters A–E in order
    QString score;                        // decimal text, e.g. "1" or "0.5"
    QString analysis;
    QString picName;    // single and multiple choice only
    int caseIndex = -1; // case questions: index into Paper::cases
    int line = 0;       // where the question starts in the file (0 when not read from one)
};

struct CaseMaterial {
    QString article;
    QString picName;
    int line = 0; // of its "【案例】" in the file (0 when not read from one)
};

struct Paper {
    QString title;
    bool isReal = false;
    QVector<CaseMaterial> cases;
    QVector<Question> questions; // single, then multiple, then case questions
    // What the reading found that may be wrong but was read as written:
    // "第 N 行：" and the question rules' words.
    QStringList warnings;
};

// A file that does not follow the format: the line (from 1) and what was expected.
class ParseError : public std::runtime_error {
public:
    ParseError(int line, const QString& message);
    int line() const { return m_line; }
    QString message() const { return m_message; }

private:
    int m_line;
    QString m_message;
};

// Reports the lines read; throws ImportProgress::Stopped when the report says stop.
Paper Parse(const QString& text, const ImportProgress::Report& report = {});
QString Write(const Paper& paper);

// The paper as rows of the collection grid, one per question in order, twelve
// cells each: serial, number, case material (on the first question of each case
// only, so the save opens one case text per case), question, options A–E,
// answer, analysis, picture name (a case question carries its material's).
QVector<QStringList> GridRows(const Paper& paper);

// The heading of a question kind, e.g. "【单项选择题】".
QString SectionHeading(QuestionKind kind);
QString DefaultScore(QuestionKind kind);

// A question with what it needs of its paper (the case material), for the
// question rules; kind, answer and score as the question holds them.
QuestionDraft Draft(const Paper& paper, const Question& q);

} // namespace PaperText
