#pragma once
// Finding a word or phrase in the question texts, options, analyses and case texts
// of every subject's visible papers. The phrase is bound and its wildcard
// characters are escaped, so it is always taken literally. Widget-free.
// Hits come from the bank as it is now: the index only says where to look.

#include "practice/Paper.h"

#include <QString>
#include <QVector>

namespace BankSearch {

struct Hit {
    int subject = 0;
    QString paper;   // the paper's title
    PaperQuestion question;
    QString excerpt; // where the phrase stands, the match in 【】, plain text
};

struct Found {
    QVector<Hit> hits;
    bool truncated = false; // more hits than the limit
};

constexpr int kDefaultLimit = 1000;
// The longest phrase searched; a longer one is searched by its beginning.
constexpr int kMaxPhrase = 200;

// The phrase as it is searched: control characters taken out (a NUL would
// otherwise match every text), blank ends trimmed, at most kMaxPhrase characters.
QString SearchPhrase(const QString& typed);

// The LIKE pattern for a phrase: \ % _ escaped with \ (ESCAPE '\'), inside % … %.
QString LikePattern(const QString& phrase);
// A short piece of text around the first match (Latin letters in any case), the
// match in 【】; empty when the phrase is not in the text.
QString Excerpt(const QString& text, const QString& phrase);
// Searches the program's bank through its in-memory index (built first when it is
// missing or out of date); an empty or blank phrase finds nothing without asking
// the bank. Throws ESqliteException.
Found Find(const QString& phrase, int limit = kDefaultLimit);
// The same search read from the bank's tables alone, page by page.
Found FindInBank(const QString& phrase, int limit = kDefaultLimit);
// The hits of one subject as a paper: single, multiple, case items in the order
// found (a kind's questions stay together, as the sheet's ranges need).
Paper PaperOf(const QVector<Hit>& hits, int subject, const QString& title);

QString KindName(QuestionKind kind); // 单选题 / 多选题 / 案例题
} // namespace BankSearch
