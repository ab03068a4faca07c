#pragma once
// The questions, papers and pictures of the bank: every statement the windows
// need about them, with typed rows in and out. Reads open the program's bank for
// the one read; writes go through the caller's BankTransaction, so that what
// belongs together is stored together. Engine failures throw ESqliteException.

#include "bank/Vocabulary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

class BankTransaction;

// What the main window shows of one question.
struct QuestionView {
    QString caseText; // the case text of a case item; empty for a choice question
    QString topic;
    QStringList options; // A to E as stored, always five
    QString analysis;
    QString picName;    // the question's picture; a case item shows its case text's
    QByteArray picture; // empty when the picture has no stored image
    QString wrongTimes; // as stored
    bool wrong = false; // the error-prone mark
};

// A question as the collection window stores it.
struct NewQuestion {
    qint64 paperId = 0;
    QString topic;
    QStringList options; // A to E; missing ones are stored empty
    QString answer;
    QString analysis;
    qint64 topicId = 0; // the case text of a case item, 0 for none
    QString score;      // empty: the kind's default score
    QString picName; // a choice question's picture (null: stored as NULL); case items show their case text's
};

// A question row's values as a route stores them, each bound as given.
struct QuestionValues {
    qint64 paperId = 0;
    QString topic;
    QStringList options; // A to E; missing ones are stored empty
    QString answer;
    QString analysis;
    qint64 topicId = 0; // the case text of a case item, 0 for none
    QVariant score;
    QVariant picName;
};

// A question row named by its table and id, and what practice reads of it anew.
struct QuestionRef {
    QString table;
    QString id;
};
struct StoredAnswer {
    QString answer;
    QString score;
    QString topicId; // the case text of a case item, "" when NULL
};

namespace Questions {
// For each reference, the row's answer, score and case text as stored today, or
// nothing when the row is gone or the reference names no question row. One
// statement per table and batch of ids. Throws ESqliteException.
QVector<std::optional<StoredAnswer>> current(const QVector<QuestionRef>& refs);
// The question at table/id (and, for a case item, its case text topicId) as shown
// for practice; nothing when the question or its case text is no longer in the
// bank. A table that is no question table or an id that is no whole number is a
// damaged reference and throws.
std::optional<QuestionView> read(const QString& table, const QString& id, const QString& topicId = QString());

// A reference that may reach a statement: a question table and a whole-number id.
bool isValidReference(const QString& table, const QString& id);

// Sets or clears the error-prone mark; throws on a damaged reference. The second
// form writes inside a transaction the caller holds.
void setWrong(const QString& table, const QString& id, bool wrong);
void setWrong(BankTransaction& t, const QString& table, const QString& id, bool wrong);

// Stores a question of a kind and subject; returns its row id.
qint64 insert(BankTransaction& t, QuestionKind kind, Subject subject, const NewQuestion& question);
qint64 insert(BankTransaction& t, QuestionKind kind, Subject subject, const QuestionValues& values);
// Stores a case text; returns its row id.
qint64 insertCase(BankTransaction& t, Subject subject, const QString& text, const QString& picName);
// The newest case text of a subject, 0 when there is none.
qint64 lastCase(BankTransaction& t, Subject subject);
// The question texts of a kind already stored for a paper.
QStringList topicsOf(QuestionKind kind, Subject subject, qint64 paperId);
} // namespace Questions

struct PaperRow {
    qint64 id = 0;
    QString title;
    bool real = false; // a real examination paper, listed before mock ones
    bool shown = true; // listed for practice
};

namespace Papers {
// Every paper of a subject, real ones first, then by id.
QVector<PaperRow> list(Subject subject);
// The titles listed for practice, real papers first.
QStringList shownTitles(Subject subject);
bool exists(Subject subject, const QString& title);
// Creates a paper, shown for practice, unless one of the same title exists
// (papers are loaded by title, so two would be practised as one); returns its
// row id, or 0 when the title was taken.
qint64 create(BankTransaction& t, Subject subject, const QString& title, bool real);
} // namespace Papers

struct PictureRow {
    qint64 id = 0;
    QString name;
    bool stored = false; // holds an image already
};

namespace Pictures {
// The tables whose picture names the picture import gathers, in order.
QStringList nameSources();
// Adds a row for every picture name of table not yet in the picture table.
void gatherNames(BankTransaction& t, const QString& table);
// Every picture row with a name.
QVector<PictureRow> named(BankTransaction& t);
void store(BankTransaction& t, qint64 id, const QByteArray& image);
// Adds a picture row with its image.
void add(BankTransaction& t, const QString& name, const QByteArray& image);
// The stored image of the first row of that name that has one; empty when none.
QByteArray image(const QString& name);
// Stores the image under name in every row of that name, or adds a row.
void replace(BankTransaction& t, const QString& name, const QByteArray& image);
// Whether a row of that name holds an image.
bool hasImage(BankTransaction& t, const QString& name);
} // namespace Pictures
