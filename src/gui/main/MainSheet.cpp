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
#include <QTimer>
#include <QToolButton>

bool TFrmMain::askWithClockStopped(const std::function<bool()>& ask) {
    // The countdown must not run out, and submit, behind an open question.
    const bool wasRunning = Timer1->isActive();
    Timer1->stop();
    const bool yes = ask();
    if (!yes && wasRunning)
        Timer1->start();
    return yes;
}

bool TFrmMain::confirmDiscard() {
    if (!m_attempt.hasPaper() || m_attempt.examMode() || m_attempt.answeredCount() == 0)
        return true;
    return askWithClockStopped([this] {
        return Dialogs::ConfirmYesNo(QStringLiteral("提示"),
                                     QStringLiteral("当前试卷尚未交卷，已答 %1 题。放弃本次作答吗？")
                                         .arg(m_attempt.answeredCount()));
    });
}

bool TFrmMain::BeginPractice(int km, PaperSelector selector, const QString& title) {
    if (!confirmDiscard())
        return false;
    setPaused(false);
    FCurrentKm = BankSchema::SubjectName(km);
    setCurrentPageText(title);
    LoadPaper(km, selector, selector == PaperSelector::Normal ? title : QStringLiteral("无"));
    return true;
}

void TFrmMain::LoadPaper(int km, PaperSelector selector, const QString& title) {
    Paper paper = Paper::Load(km, selector, title);
    if (paper.isEmpty() && selector == PaperSelector::Normal) {
        if (!Papers::exists(Subject(km), title))
            Dialogs::MessageBox(QStringLiteral("提示"),
                                QStringLiteral("未能载入试卷：题库中找不到这套试卷（标题可能含有无法识别的字符）。"),
                                Dialogs::Icon::Warning);
    }
    LoadSitting(std::move(paper));
}

bool TFrmMain::BeginPracticeWith(Paper paper, const QString& caption) {
    if (!confirmDiscard())
        return false;
    setPaused(false);
    FCurrentKm = BankSchema::SubjectName(paper.km);
    setCurrentPageText(caption);
    LoadSitting(std::move(paper));
    return true;
}

void TFrmMain::LoadSitting(Paper paper) {
    setSitting(Attempt(std::move(paper), FCurrentKm));
    if (m_attempt.hasPaper())
        persist([this] { AttemptStore::Save(m_attempt); });
    else
        AttemptStore::Discard();
    showSitting();
}

void TFrmMain::setSitting(Attempt attempt) {
    m_attempt = std::move(attempt);
    m_ticksSinceSave = 0;
    m_persistFailed = false;
}

void TFrmMain::showSitting() {
    FillSheetNumbers(sgShow, m_attempt.count(), sgShow->ColCount());
    gbIndex->setTitle(m_attempt.paper().RangeCaption());
    {
        const QSignalBlocker block(rgFilter);
        rgFilter->button(0)->setChecked(true);
    }
    if (!m_attempt.hasPaper()) {
        // An empty sheet: nothing to time; the question area keeps what it showed.
        Timer1->stop();
        updateControls();
        return;
    }
    showRemaining();
    if (m_attempt.examMode())
        Timer1->stop();
    else
        Timer1->start();
    syncSheetCursor();
    ShowQuestion();
    updateControls();
}

bool TFrmMain::OfferResume() {
    std::optional<AttemptStore::Saved> saved;
    try {
        saved = AttemptStore::Load();
    } catch (const ESqliteException&) {
        return false; // a bank that cannot be read says so at its first real use
    }
    if (!saved)
        return false;
    const QString title =
        saved->selector == PaperSelector::WrongBank ? QStringLiteral("错题库练习") : saved->title;
    const int choice = Dialogs::AskChoice(
        QStringLiteral("提示"),
        QStringLiteral("继续上次未完成的试卷《%1》？已答 %2 / 共 %3 题，剩余时间 %4")
            .arg(title)
            .arg(saved->answeredCount())
            .arg(saved->questions.size())
            .arg(Attempt::FormatTime(saved->remaining)),
        {QStringLiteral("继续"), QStringLiteral("放弃")}, 0);
    if (choice != 0) {
        AttemptStore::Discard();
        return false;
    }
    Attempt restored;
    QString why;
    if (!AttemptStore::Rebuild(*saved, &restored, &why)) {
        Dialogs::MessageBox(QStringLiteral("提示"), QStringLiteral("无法继续上次的试卷：") + why,
                            Dialogs::Icon::Warning);
        AttemptStore::Discard();
        return false;
    }
    setSitting(std::move(restored));
    FCurrentKm = m_attempt.subjectName();
    setCurrentPageText(title);
    showSitting();
    return true;
}

void TFrmMain::SelectNumber(int n) {
    m_attempt.SelectNumber(n);
    syncSheetCursor();
    ShowQuestion();
}

void TFrmMain::syncSheetCursor() {
    const int cell = m_attempt.cell();
    m_syncing = true;
    sgShow->SetCol(cell % kSheetColumns);
    sgShow->SetRow(cell / kSheetColumns);
    m_syncing = false;
    sgShow->Repaint();
}

QColor TFrmMain::SheetCellColor(int col, int row) const {
    const int i = row * kSheetColumns + col;
    const bool question = i < m_attempt.count();
    if (m_attempt.examMode()) {
        if (!question || !m_attempt.earnedPoints(i))
            return QColor(255, 0, 0);
        return QColor(0, 128, 0);
    }
    if (!question || !m_attempt.isAnswered(i))
        return QColor(0, 128, 128);
    return QColor(128, 128, 0);
}

void TFrmMain::sgShowDrawCell(int col, int row, const QRect& rect, QPainter& painter) {
    QRect r = rect;
    r.setLeft(r.left() - 4);
    QColor fill = SheetCellColor(col, row);
    const int i = row * kSheetColumns + col;
    // The review filter dims what it leaves out; the colours still tell right from wrong.
    const bool dimmed = m_attempt.filter() != SheetFilter::All && i < m_attempt.count() && !m_attempt.passesFilter(i);
    if (dimmed)
        fill = QColor((fill.red() + 2 * 200) / 3, (fill.green() + 2 * 200) / 3, (fill.blue() + 2 * 200) / 3);
    painter.fillRect(r, fill);
    painter.setFont(TahomaFont(13));
    painter.setPen(dimmed ? QColor(90, 90, 90) : QColor(Qt::white));
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, sgShow->Cell(col, row));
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
    m_attempt.SelectCell(col, row);
    ShowQuestion();
}

void TFrmMain::sgShowClick() {
    // A click on the current cell shows its question again (right after
    // submission nothing is current until a cell is chosen).
    m_attempt.SelectCell(sgShow->Col(), sgShow->Row());
    ShowQuestion();
}

void TFrmMain::SetFilter(SheetFilter filter) {
    m_attempt.SetFilter(filter);
    sgShow->Repaint();
}
