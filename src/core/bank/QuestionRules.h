#pragma once
// What a question must be to go into the bank, the same whichever way it comes
// in: the collection window's save commands, the text import, the bank manager's
// edits and the bank tool. Each route decides only whether a problem refuses
// the question or asks the author; which drafts have problems, and in which
// words, is decided here.

#include "bank/Vocabulary.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// A question as an author hands it in, before anything is stored.
struct QuestionDraft {
    QuestionKind kind = QuestionKind::Single;
    QString caseText; // case questions: the material their case shares
    QString topic;
    QStringList options = QStringList(5); // A–E, empty when absent
    QString answer;                       // as written; read with QuestionRules::readAnswer
    QString score;                        // as written; a route without a score gives the kind's default
    QString analysis;
    QString picture; // a choice question's own picture, a case question's material's
};

namespace QuestionRules {

// Which part of a draft a problem is about, so that a route can point at it.
enum class Part { Topic, Case, Options, Answer, Score, Analysis, Picture };

struct Problem {
    enum Level {
        Fault, // the question would not work: it cannot be scored, or it names a file outside the pictures
        Doubt  // it looks wrong, but an author may mean it
    };
    Level level = Fault;
    Part part = Part::Topic;
    QString text; // in the author's words

    bool operator==(const Problem& o) const { return level == o.level && part == o.part && text == o.text; }
};

// A pasted answer read leniently: full-width letters, lower case, separators,
// blanks and a leading label ("参考答案：", "答案:") give the letters A–E, each
// once, in alphabetical order ("ａ、Ｃ" → "AC"). A text holding anything else,
// or no letter at all, stays as written, so that a check can name it.
QString readAnswer(const QString& text);

// The answer (as written) for a question of the kind with these options: empty,
// not letters, a letter without an option or a single choice of two letters
// are faults; a multiple choice of one letter is a doubt.
std::optional<Problem> answerProblem(QuestionKind kind, const QString& answer, const QStringList& options);
// Single-choice questions of this examination have four options (A–D).
std::optional<Problem> optionProblem(QuestionKind kind, const QStringList& options);

// A score is a decimal number above 0 and at most 100; its shortest text, or
// empty when it is not one.
QString readScore(const QString& score);
std::optional<Problem> scoreProblem(const QString& score);

// A picture name may name a file in the picture folder or below it (folders
// separated by a slash or a backslash), never an absolute path, a network
// path, a drive, one that climbs out with "..", or one with a line break or
// other control character. Blanks around the name are not part of it, as the
// bank manager and the text import trim them.
bool isSafePictureName(const QString& name);
// An empty name is "no picture".
std::optional<Problem> pictureProblem(const QString& name);

// Page markup left in a text by an extraction that did not clean it: a tag
// ("<input", "</b>"), a character reference ("&nbsp;", "&#12290;") or an option's
// attribute ("value='A'"). The first one found, as written; empty when none.
QString markupLeftover(const QString& text);

// Every problem of the draft, in this order: question, case material, answer,
// options, score, picture, then markup left in the texts.
QVector<Problem> problems(const QuestionDraft& draft);

// The words of each problem, in order.
QStringList texts(const QVector<Problem>& problems);
bool hasFault(const QVector<Problem>& problems);

} // namespace QuestionRules
