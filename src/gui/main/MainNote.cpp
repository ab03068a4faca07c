// The candidate's note on the question shown: under the analysis, shown with
// it, saved a moment after typing stops and whenever another question comes.
#include "main/MainFrm.h"

#include "bank/Notes.h"
#include "widgets/Dialogs.h"
#include "widgets/Fonts.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTimer>

namespace {
constexpr int kSaveAfterMs = 600;
}

void TFrmMain::buildNote(QGridLayout* layout) {
    memNote = new QPlainTextEdit(gbIndex);
    memNote->setObjectName(QStringLiteral("memNote"));
    memNote->setPlaceholderText(QStringLiteral("笔记：写下这道题的要点，自动保存"));
    memNote->setFont(TahomaFont(13));
    memNote->setFixedHeight(memNote->fontMetrics().lineSpacing() * 3 + 12);
    memNote->hide();
    layout->addWidget(memNote, 2, 0);
    m_noteTimer = new QTimer(this);
    m_noteTimer->setObjectName(QStringLiteral("noteTimer"));
    m_noteTimer->setSingleShot(true);
    m_noteTimer->setInterval(kSaveAfterMs);
    connect(m_noteTimer, &QTimer::timeout, this, [this] { saveNote(); });
    connect(memNote, &QPlainTextEdit::textChanged, this, [this] {
        if (m_noteLoading || m_noteTable.isEmpty())
            return;
        m_noteDirty = true;
        m_noteTimer->start();
    });
}

void TFrmMain::showNote(const PaperQuestion& q) {
    if (q.table == m_noteTable && q.id == m_noteId)
        return; // the same question shown again keeps what is being typed
    saveNote();
    m_noteDirty = false; // a note that could not be saved is not another question's
    m_noteTable = q.table;
    m_noteId = q.id;
    QString note;
    try {
        note = Notes::Of(q.table, q.id);
    } catch (const ESqliteException& e) {
        // The question still shows; its note cannot be read now.
        m_noteTable.clear();
        m_noteId.clear();
        Dialogs::ShowError(e);
    }
    m_noteLoading = true;
    memNote->setPlainText(note);
    m_noteLoading = false;
    memNote->setEnabled(!m_noteTable.isEmpty());
}

void TFrmMain::clearNote() {
    saveNote();
    m_noteDirty = false;
    m_noteTable.clear();
    m_noteId.clear();
    m_noteLoading = true;
    memNote->clear();
    m_noteLoading = false;
}

void TFrmMain::saveNote() {
    m_noteTimer->stop();
    if (!m_noteDirty || m_noteTable.isEmpty())
        return;
    try {
        Notes::Save(m_noteTable, m_noteId, memNote->toPlainText(),
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        m_noteDirty = false;
    } catch (const ESqliteException& e) {
        Dialogs::ShowError(e);
    }
}
