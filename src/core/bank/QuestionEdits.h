#pragma once
// The author's edits of papers and questions already in the bank: the rows the
// bank manager edits and the statements of its commands. Which edits are allowed
// is the editor's (authoring/BankEditor.h); writes go through the caller's
// transaction. Engine failures throw ESqliteException.

#include "bank/Questions.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

// A question as the bank manager edits it.
struct EditableQuestion {
    QString table; // its question table
    qint64 id = 0;
    QuestionKind kind = QuestionKind::Single;
    QString topic;
    QStringList options = QStringList(5);
    QString answer;
    QString score;
    QString analysis;
    QString picName;     // single and multiple choice
    qint64 topicId = 0;  // case items: their case text …
    QString caseArticle; // … its material and picture,
    QString casePicName;
    int caseItems = 0; // … and how many items share it
};

// The fields an edit of a question stores.
struct QuestionEdit {
    QString topic;
    QStringList options; // A to E
    QString answer;
    QVariant score;
    QString analysis;
    std::optional<QString> picName; // nothing: left as it is (case items show their case text's)
};

namespace QuestionEdits {
// The questions of a paper, kind after kind in sheet order, by id within a kind.
QVector<EditableQuestion> ofPaper(Subject subject, qint64 paperId);
// The subject's questions marked wrong whose paper exists, in the same order.
QVector<EditableQuestion> wrong(Subject subject);
// A paper's title and whether it is real; nothing when it is gone.
std::optional<PaperRow> paper(Subject subject, qint64 paperId);

bool paperExists(BankTransaction& t, Subject subject, qint64 paperId);
// Whether another paper of the subject has the title.
bool titleTaken(BankTransaction& t, Subject subject, const QString& title, qint64 otherThan);
void renamePaper(BankTransaction& t, Subject subject, qint64 paperId, const QString& title);
void setPaperShown(BankTransaction& t, Subject subject, qint64 paperId, bool shown);
void setPaperReal(BankTransaction& t, Subject subject, qint64 paperId, bool real);
// Deletes the paper, its questions and the case texts no question uses any
// more; returns how many questions went.
int deletePaper(BankTransaction& t, Subject subject, qint64 paperId);

// Stores the edit in the question row table/id; returns the rows changed (0 when
// the question is gone).
int updateQuestion(BankTransaction& t, const QString& table, qint64 id, const QuestionEdit& edit);
// The case text a question row names; 0 when none or when the row is gone.
qint64 caseOf(BankTransaction& t, const QString& table, qint64 id);
// Stores a case text's material and picture; returns the rows changed.
int updateCase(BankTransaction& t, Subject subject, qint64 caseId, const QString& article,
               const QString& picName);
// Deletes the question row, and its case text when no other item uses it;
// returns the question rows deleted (0 when it was gone).
int deleteQuestion(BankTransaction& t, Subject subject, const QString& table, qint64 id);

// Takes every picture off the paper's questions and case texts, and deletes the
// stored pictures nothing else in the bank names; returns the references cleared.
int removePaperPictures(BankTransaction& t, Subject subject, qint64 paperId);
} // namespace QuestionEdits
