// The answer sheet: loading a paper, selection, painting, the review filter and
// resuming a saved sitting.
#include "main/MainFrm.h"

#include "practice/AttemptStore.h"
#include "widgets/SGridHelper.h"
#include "widgets/Dialogs.h"
#include "widgets/Fonts.h"
#include "widgets/StringGrid.h"
#include "bank/BankSchema.h"
#include "bank/Questions.h"
#include "bank/SqliteHelper.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolButton>

bool TFrmMain::askWithClockStopped(const std::function<bool()>& ask) {
    // The countdown must not run out, and submit, behind an open question.
    const bool wasRunning = m_session.clockRunning();
    m_session.setClockRunning(false);
    const bool yes = ask();
    if (!yes && wasRunning)
        m_session.setClockRunning(true);
    return yes;
}

bool TFrmMain::confirmDiscard() {
    if (!m_session.hasWorkToLose())
        return true;
    return askWithClockStopped([this] {
        return Dialogs::ConfirmYesNo(QStringLiteral("提示"),
                                     QStringLiteral("当前试卷尚未交卷，已答 %1 题。放弃本次作答吗？")
                                         .arg(m_session.attempt().answeredCount()));
    });
}

bool TFrmMain::BeginPractice(int subject, PaperSelector selector, const QString& title) {
    if (refusedWhilePaused() || !confirmDiscard())
        return false;
    act([this] { m_session.setPaused(false); });
    m_subject = BankSchema::SubjectName(subject);
    setCurrentPageText(title);
    LoadPaper(subject, selector, selector == PaperSelector::Normal ? title : QStringLiteral("无"));
    return true;
}

void TFrmMain::LoadPaper(int subject, PaperSelector selector, const QString& title) {
    Paper paper = Paper::Load(subject, selector, title);
    if (paper.isEmpty() && selector == PaperSelector::Normal) {
        if (!Papers::exists(Subject(subject), title))
            Dialogs::MessageBox(QStringLiteral("提示"),
                                QStringLiteral("未能载入试卷：题库中找不到这套试卷（标题可能含有无法识别的字符）。"),
                                Dialogs::Icon::Warning);
    }
    LoadSitting(std::move(paper));
}

bool TFrmMain::BeginPracticeWith(Paper paper, const QString& caption) {
    if (refusedWhilePaused() || !confirmDiscard())
        return false;
    act([this] { m_session.setPaused(false); });
    m_subject = BankSchema::SubjectName(paper.subject);
    setCurrentPageText(caption);
    LoadSitting(std::move(paper));
    return true;
}

void TFrmMain::LoadSitting(Paper paper) {
    act([&] { m_session.begin(std::move(paper), m_subject, chosenMode()); });
}

void TFrmMain::showSitting() {
    const Attempt& a = m_session.attempt();
    m_displayed = -1;
    frmBanner->hide();
    FillSheetNumbers(sgShow, a.count(), sgShow->ColCount());
    gbIndex->setTitle(a.paper().RangeCaption());
    {
        const QSignalBlocker block(rgFilter);
        rgFilter->button(0)->setChecked(true);
    }
    showPaused();
    showSittingMode();
    if (!a.hasPaper()) {
        // An empty sheet: the question area keeps what it showed.
        updateControls();
        return;
    }
    showRemaining();
    syncSheetCursor();
    ShowQuestion();
    updateControls();
}

bool TFrmMain::OfferResume() {
    const std::optional<AttemptStore::Saved> saved = PracticeSession::savedSitting();
    if (!saved)
        return false;
    // A paper opened and left at once is not worth a question at the next start.
    if (!PracticeSession::worthOffering(*saved)) {
        PracticeSession::discardSaved();
        return false;
    }
    // A sitting no run of this program could have saved is not offered: it goes, said once.
    const QString unusable = PracticeSession::unusable(*saved);
    if (!unusable.isEmpty()) {
        PracticeSession::discardSaved();
        Dialogs::MessageBox(QStringLiteral("提示"), QStringLiteral("无法继续上次的试卷：") + unusable,
                            Dialogs::Icon::Warning);
        return false;
    }
    const QString title =
        saved->selector == PaperSelector::WrongBank ? QStringLiteral("错题库练习") : saved->title;
    const int choice = Dialogs::AskChoice(
        QStringLiteral("提示"),
        QStringLiteral("继续上次未完成的试卷《%1》？已答 %2 / 共 %3 题，剩余时间 %4")
            // One pass: a title holding "%2" stays as typed.
            .arg(title, QString::number(saved->answeredCount()), QString::number(saved->questions.size()),
                 Attempt::FormatTime(saved->remaining)),
        {QStringLiteral("继续"), QStringLiteral("放弃")}, 0);
    if (choice != 0) {
        PracticeSession::discardSaved();
        return false;
    }
    QString why;
    bool resumed = false;
    act([&] {
        resumed = m_session.resume(*saved, &why);
        if (resumed) {
            m_subject = m_session.attempt().subjectName();
            setCurrentPageText(title);
        }
    });
    if (!resumed)
        Dialogs::MessageBox(QStringLiteral("提示"), QStringLiteral("无法继续上次的试卷：") + why,
                            Dialogs::Icon::Warning);
    return resumed;
}

void TFrmMain::SelectNumber(int n) {
    act([&] { m_session.selectNumber(n); });
}

void TFrmMain::showCurrent() {
    const int before = m_displayed;
    if (!m_fromSheet)
        syncSheetCursor();
    try {
        ShowQuestion();
    } catch (...) {
        // The question could not be shown (the bank locked, the row gone): the
        // one still on display stays current, and the sheet's frame with it.
        if (before >= 0 && before != m_session.attempt().shown()) {
            m_session.returnTo(before);
            m_displayed = before;
            syncSheetCursor();
        }
        throw;
    }
}

void TFrmMain::syncSheetCursor() {
    const int cell = m_session.attempt().cell();
    m_syncing = true;
    sgShow->SetCol(cell % kSheetColumns);
    sgShow->SetRow(cell / kSheetColumns);
    m_syncing = false;
    sgShow->Repaint();
}

QColor TFrmMain::SheetCellColor(int col, int row) const {
    const Attempt& a = m_session.attempt();
    const int i = row * kSheetColumns + col;
    const bool question = i < a.count();
    if (a.examMode()) {
        // Left open is told apart from answered wrong.
        if (question && !a.isAnswered(i))
            return QColor(230, 130, 0);
        if (!question || !a.earnedPoints(i))
            return QColor(255, 0, 0);
        return QColor(0, 128, 0);
    }
    if (!question || !a.isAnswered(i))
        return QColor(0, 128, 128);
    return QColor(128, 128, 0);
}

void TFrmMain::sgShowDrawCell(int col, int row, const QRect& rect, QPainter& painter) {
    const Attempt& a = m_session.attempt();
    QRect r = rect;
    r.setLeft(r.left() - 4);
    QColor fill = SheetCellColor(col, row);
    const int i = row * kSheetColumns + col;
    // The review filter dims what it leaves out; the colours still tell right from wrong.
    const bool dimmed = a.filter() != SheetFilter::All && i < a.count() && !a.passesFilter(i);
    if (dimmed)
        fill = QColor((fill.red() + 2 * 200) / 3, (fill.green() + 2 * 200) / 3, (fill.blue() + 2 * 200) / 3);
    painter.fillRect(r, fill);
    painter.setPen(dimmed ? QColor(90, 90, 90) : QColor(Qt::white));
    const QString letters = i < a.count() ? a.answer(i).given : QString();
    if (m_sheetLetters && !letters.isEmpty()) {
        // The number above, the letters given below it.
        QRect upper = r, lower = r;
        upper.setBottom(r.top() + r.height() * 11 / 20);
        lower.setTop(upper.bottom() - 1);
        painter.setFont(TahomaFont(11));
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, sgShow->Cell(col, row));
        painter.setFont(TahomaFont(9, true));
        painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, letters);
    } else {
        painter.setFont(TahomaFont(13));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, sgShow->Cell(col, row));
    }
    if (i < a.count() && a.isFlagged(i)) {
        // A flag: a yellow corner at the upper right.
        const QPoint tr = rect.topRight();
        const QPoint corner[] = {tr, tr + QPoint(-10, 0), tr + QPoint(0, 10)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 230, 0));
        painter.drawPolygon(corner, 3);
        painter.setBrush(Qt::NoBrush);
    }
    // The fill tells the state; a frame tells the candidate where they are.
    if (col == sgShow->Col() && row == sgShow->Row()) {
        painter.setPen(QPen(QColor(255, 215, 0), 2));
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

void TFrmMain::sgShowSelectCell(int col, int row, bool& canSelect) {
    canSelect = true;
    if (m_syncing)
        return;
    // Paused: the sheet leads to no question.
    if (refusedWhilePaused()) {
        canSelect = false;
        return;
    }
    const QScopedValueRollback<bool> fromSheet(m_fromSheet, true);
    act([&] { m_session.selectCell(col, row); });
}

void TFrmMain::sgShowClick() {
    // A click on the current cell shows its question again (right after
    // submission nothing is current until a cell is chosen).
    if (refusedWhilePaused())
        return;
    const QScopedValueRollback<bool> fromSheet(m_fromSheet, true);
    act([this] { m_session.selectCell(sgShow->Col(), sgShow->Row()); });
}

void TFrmMain::SetFilter(SheetFilter filter) { m_session.setFilter(filter); }
