#pragma once
// The author's changes to papers already in the bank, and papers moving between
// the bank and the plain-text form. Every change is one transaction with bound
// values: it is stored whole or, on any error, not at all.

#include "authoring/DocxText.h"
#include "authoring/ImportProgress.h"
#include "authoring/PaperText.h"
#include "bank/QuestionEdits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace BankEditor {

// A change the bank's rules do not allow (a title in use, an answer letter
// without an option, …); the message says why, in the author's words.
class Refused : public std::runtime_error {
public:
    explicit Refused(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct PaperInfo {
    qint64 id = 0;
    QString title;
    bool isReal = false;
    bool isShow = true;
};

// A question as the editor lists and edits it: the bank's row.
using QuestionInfo = EditableQuestion;

// Papers of a subject (1–4), real ones first, then by id.
QVector<PaperInfo> Papers(int subject);
// The questions of a paper in answer-sheet order: kind, then id.
QVector<QuestionInfo> Questions(int subject, qint64 paperId);
// The subject's wrong bank in the same order and form.
QVector<QuestionInfo> WrongQuestions(int subject);
int QuestionCount(int subject, qint64 paperId);

void RenamePaper(int subject, qint64 paperId, const QString& title);
void SetPaperShown(int subject, qint64 paperId, bool shown);
void SetPaperReal(int subject, qint64 paperId, bool real);
// Deletes the paper, its questions and the case texts no question uses any
// more; returns how many questions went.
int DeletePaper(int subject, qint64 paperId);

// Stores the edited fields of q (the row named by q.table and q.id); a case
// question's material is shared by every question of its case. A question
// with a fault by the question rules is refused with all its problems; the
// doubts of one that is stored are returned, in the rules' words.
QStringList SaveQuestion(int subject, const QuestionInfo& q);
// Deletes one question, and its case text when no other question uses it.
void DeleteQuestion(int subject, const QString& table, qint64 id);

// The stored bytes of a picture; empty when none.
QByteArray Picture(const QString& name);
// Stores a JPEG under name, replacing what was stored under it.
void ReplacePicture(const QString& name, const QByteArray& jpeg);
// Takes every picture off the paper's questions and case texts, and deletes the
// stored pictures nothing else in the bank names; returns the references cleared.
int RemovePaperPictures(int subject, qint64 paperId);

// ---- the plain-text form ---------------------------------------------------
PaperText::Paper LoadPaper(int subject, qint64 paperId);
struct ImportResult {
    qint64 paperId = 0;
    int questions = 0;
    int cases = 0;
    QStringList picturesMissing; // named in the paper, not stored in the bank
    int picturesStored = 0;      // of those handed in with the paper
};
// Stores the paper as a new paper of the subject under title (the file's own
// title when empty); a title already in the subject is refused. Pictures that
// came with the paper (a Word document's, JPEG already) are stored in the same
// transaction; one whose name the bank holds a picture under already is
// stored under the next free name ("…-2.jpg"), and its question follows.
// Reports the questions checked and the rows written; when the report says stop,
// throws ImportProgress::Stopped with nothing stored.
ImportResult ImportPaper(int subject, const PaperText::Paper& paper, const QString& title = QString(),
                         const QVector<DocxText::Placed>& embedded = {},
                         const ImportProgress::Report& report = {});
// What the window shows before an import is stored, with the warnings of the reading.
QString Summary(const PaperText::Paper& paper);

} // namespace BankEditor
