#pragma once
// A paper (or a wrong bank) printed to PDF: the questions with their options,
// case texts and pictures, then optionally the answers and analyses; the title
// at the top and the page number at the bottom of every page. Text stays text,
// so it can be selected and searched in a viewer.

#include "authoring/BankEditor.h"

#include <QImage>
#include <QHash>
#include <QString>
#include <QVector>

#include <atomic>
#include <stdexcept>

namespace PaperPdf {
// The document's body as HTML, every bank text escaped; pictures are named
// "pic:<n>" (n: their order in pictureNames), never by their stored names.
// With the answers, each question's note (notes keyed as Notes::Key) follows its analysis.
QString Html(const QVector<BankEditor::QuestionInfo>& questions, bool withAnswers, QStringList* pictureNames,
             const QHash<QString, QString>& notes = {});
// A PDF that could not be written: what the candidate is told, and the system's words.
class WriteError : public std::runtime_error {
public:
    WriteError(const QString& text, const QString& details);
    QString text() const { return m_text; }
    QString details() const { return m_details; }

private:
    QString m_text;
    QString m_details;
};

// What a PDF is made of, read from the bank beforehand: the body and its pictures
// (a null image for a picture that is gone or damaged).
struct Content {
    QString html;
    QVector<QImage> pictures;
};
Content Prepare(const QVector<BankEditor::QuestionInfo>& questions, bool withAnswers);

// A PDF being written on another thread: how far it is, and a request to stop.
struct Progress {
    std::atomic<int> pages{0}; // pages written
    std::atomic<int> total{0}; // pages in all, once the text is laid out
    std::atomic<bool> cancel{false};
};
// The writing stopped on request; nothing was written.
class Cancelled : public std::exception {};

// Writes the PDF, replacing the file only when the whole of it is written;
// throws WriteError otherwise, or Cancelled (an existing file is then left as it
// was). Uses no bank and no widget, so it may run on a worker thread.
void Write(const QString& path, const QString& title, const Content& content, Progress* progress);
// Prepare and write, in the calling thread.
void Write(const QString& path, const QString& title, const QVector<BankEditor::QuestionInfo>& questions,
           bool withAnswers);
} // namespace PaperPdf
