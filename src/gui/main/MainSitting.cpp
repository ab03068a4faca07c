// The sitting's mode (练习 or 模拟考试), flags, the paused panel, the banner of the
// last minutes and the last question, and the short notices beside the clock.
#include "main/MainFrm.h"

#include "settings/IniHelper.h"
#include "widgets/SettingsSave.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {
const QString kSection = QStringLiteral("Main");
const QString kModeKey = QStringLiteral("Mode");
const QString kLettersKey = QStringLiteral("SheetLetters");
constexpr int kNoticeMs = 5000;
} // namespace

// Combo index 1 means mock; any other index, including -1 when the combo is empty, means practice.
SittingMode TFrmMain::chosenMode() const {
    return cbMode->currentIndex() == 1 ? SittingMode::Mock : SittingMode::Practice;
}

void TFrmMain::LoadSheetOptions() {
    {
        // Signals are blocked so that restoring the saved mode does not run cbModeChange, which
        // would save the value again and try to switch the current sitting.
        const QSignalBlocker block(cbMode);
        // Only a stored "1" selects mock; a missing or other value falls back to practice.
        cbMode->setCurrentIndex(ReadIniString(kSection, kModeKey, QStringLiteral("0")) == QLatin1String("1") ? 1 : 0);
    }
    // Letters on the sheet default to on: only an explicit "0" turns them off.
    m_sheetLetters = ReadIniString(kSection, kLettersKey, QStringLiteral("1")) != QLatin1String("0");
    ckbSheetLetters->setChecked(m_sheetLetters);
}

void TFrmMain::cbModeChange() {
    const SittingMode mode = chosenMode();
    // The choice is saved before any check, so it is kept for the next paper even when the current
    // sitting refuses it.
    SettingsSave::Save(kSection, kModeKey, mode == SittingMode::Mock ? QStringLiteral("1") : QStringLiteral("0"));
    const Attempt& a = m_session.attempt();
    // There is nothing to change when no paper is loaded, the sitting is in exam mode, or it
    // already runs in the chosen mode.
    if (!a.hasPaper() || a.examMode() || a.mode() == mode)
        return;
    // A paper nothing has been done in yet takes the mode at once; otherwise
    // the sitting keeps its rules and the next paper takes the new ones.
    bool applied = false;
    // setMode reports whether the session took the new mode; false leads to the notice below.
    act([&] { applied = m_session.setMode(mode); });
    if (applied)
        updateControls();
    else
        showNotice(QStringLiteral("本卷已开始作答，新的方式从下一套试卷起生效"));
}

void TFrmMain::showSittingMode() {
    const Attempt& a = m_session.attempt();
    // The mode badge shows only while a loaded paper runs as mock.
    lblMode->setVisible(a.hasPaper() && a.isMock());
}

void TFrmMain::btnFlagClick() {
    act([this] { m_session.toggleFlag(); });
}

void TFrmMain::ckbSheetLettersClick() {
    m_sheetLetters = ckbSheetLetters->isChecked();
    SettingsSave::Save(kSection, kLettersKey, m_sheetLetters ? QStringLiteral("1") : QStringLiteral("0"));
    // Repainting makes sgShowDrawCell pick up the new m_sheetLetters at once.
    sgShow->Repaint();
}

void TFrmMain::btnRedoClick() {
    Paper paper = m_session.redoPaper();
    if (paper.isEmpty()) {
        showNotice(QStringLiteral("本卷没有答错或未答的试题"));
        return;
    }
    const QString title = paper.selector == PaperSelector::WrongBank ? QStringLiteral("错题库练习") : paper.title;
    setCurrentPageText(title + QStringLiteral("（重做错题）"));
    // A redo is practice whatever the setting: answers and analysis are there to learn from.
    act([&] { m_session.begin(std::move(paper), m_subject, SittingMode::Practice); });
}

void TFrmMain::showChosenLetters() {
    const Attempt& a = m_session.attempt();
    // With no question shown (shown() below 0), the pending letters are taken as empty, so every
    // letter button is unchecked.
    const QString chosen = a.shown() >= 0 ? a.pending() : QString();
    const struct {
        QPushButton* button;
        QChar letter;
    } letters[] = {{btnA, QLatin1Char('A')}, {btnB, QLatin1Char('B')}, {btnC, QLatin1Char('C')},
                   {btnD, QLatin1Char('D')}, {btnE, QLatin1Char('E')}};
    // Pending may hold several letters: "AC" checks A and C and unchecks B, D and E.
    for (const auto& l : letters)
        l.button->setChecked(chosen.contains(l.letter));
    btnFlag->setText(a.shown() >= 0 && a.isFlagged(a.shown()) ? QStringLiteral("取消标记") : QStringLiteral("标记"));
}

bool TFrmMain::refusedWhilePaused() {
    if (!m_session.paused())
        return false;
    // Returning true tells the caller to drop the action it was about to take.
    showNotice(QStringLiteral("已暂停，请先单击“继续”"));
    return true;
}

void TFrmMain::showNotice(const QString& text) {
    lblNotice->setText(text);
    lblNotice->setToolTip(text);
    lblNotice->show();
    // The timer is parented to the label, and the lambda hides the label only if its text is still
    // this notice. For example, notice X at 0 s and Y at 3 s: X's timer fires at 5 s, finds Y and
    // leaves it, and Y's own timer hides it at 8 s.
    QTimer::singleShot(kNoticeMs, lblNotice, [label = lblNotice, text] {
        if (label->text() == text)
            label->hide();
    });
}

void TFrmMain::showBanner(const QString& text, bool offerSubmit) {
    lblTimeNotice->setText(text);
    sbtnBannerSubmit->setVisible(offerSubmit);
    frmBanner->show();
}

void TFrmMain::bannerClicked() {
    frmBanner->hide();
    // Hiding the banner alone is not enough: the session is told too, so it can record the notice
    // as dismissed.
    m_session.dismissNotice();
}
