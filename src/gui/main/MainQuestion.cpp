// Showing the current question of the sitting.
#include "main/MainFrm.h"

#include <stdexcept>

#include "widgets/Image.h"
#include "text/StringHelper.h"
#include "bank/Bank.h"
#include "bank/Questions.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {
// A damaged or hostile bank can hold texts of megabytes; laying out one such line
// freezes the window for seconds, so only a readable part is shown.
constexpr int kMaxShownChars = 100000;

QString shown(const QString& text) {
    if (text.size() <= kMaxShownChars)
        return text;
    return text.left(kMaxShownChars) + QStringLiteral("……（内容过长，已截断）");
}

void scrollToTop(QPlainTextEdit* memo) {
    memo->moveCursor(QTextCursor::Start);
    memo->verticalScrollBar()->setValue(0);
}
} // namespace
void TFrmMain::ShowQuestion() {
    if (m_session.attempt().shown() < 0)
        return;
    switch (m_session.attempt().question(m_session.attempt().shown()).kind()) {
    case QuestionKind::Single:
    case QuestionKind::Multi:
        ShowChoiceQuestion();
        break;
    case QuestionKind::Case:
        ShowCaseQuestion();
        break;
    case QuestionKind::None:
        return;
    }
    const Attempt& a = m_session.attempt();
    m_displayed = a.shown();
    if (a.examMode()) {
        const bool right = a.pending() == a.question(a.shown()).answer;
        imgRight->setVisible(right);
        imgWrong->setVisible(!right);
    } else {
        imgRight->hide();
        imgWrong->hide();
    }
    // A practice review can change answers; what was handed in stays in sight,
    // in the caption above the answers and as the answer's tip.
    QString record;
    // After the submission the time each question took is part of its review.
    if (a.examMode())
        gbAnswer->setTitle(gbAnswer->title() + QStringLiteral("【") + Attempt::SpentText(a.secondsOn(a.shown())) +
                           QStringLiteral("】"));
    if (a.examMode() && !a.isMock()) {
        const QString submitted = a.submittedAnswer(a.shown());
        record = QStringLiteral("交卷时：") + (submitted.isEmpty() ? QStringLiteral("未答") : submitted);
        gbAnswer->setTitle(gbAnswer->title() + QStringLiteral("【") + record + QStringLiteral("】"));
    }

    lblUserAnswer->setToolTip(record);
    showChosenLetters();
}

void TFrmMain::showPicture(const QString& picName, const QByteArray& bytes) {
    if (picName.isEmpty()) {
        setPictureShown(false);
        return;
    }
    // The question speaks of its picture ("图示为…"): when it cannot be shown the
    // panel says so instead of vanishing.
    const QImage image = QImage::fromData(bytes, "JPEG");
    if (image.isNull())
        imgTest->SetNotice(bytes.isEmpty() ? QStringLiteral("图片缺失") : QStringLiteral("图片无法显示"));
    else
        imgTest->SetImage(image);
    setPictureShown(true);
}

// The numbered question, its options and buttons, the two answer labels and the analysis.
void TFrmMain::showQuestionLines(const PaperQuestion& q, const QuestionView& view) {
    memQuestion->appendPlainText(QString::number(m_session.attempt().shown() + 1) + QStringLiteral(". ") + shown(view.topic));
    memQuestion->appendPlainText(QStringLiteral("A. ") + shown(view.options.value(0)));
    memQuestion->appendPlainText(QStringLiteral("B. ") + shown(view.options.value(1)));
    const struct {
        int option;
        QPushButton* button;
        const char* label;
    } optional[] = {{2, btnC, "C. "}, {3, btnD, "D. "}, {4, btnE, "E. "}};
    for (const auto& o : optional) {
        const QString text = view.options.value(o.option);
        const bool has = !StringHelper::Trim(text).isEmpty();
        if (has)
            memQuestion->appendPlainText(QLatin1String(o.label) + shown(text));
        o.button->setEnabled(has);
    }
    scrollToTop(memQuestion);

    lblAnswer->setText(q.answer);
    sbtnSelectedOK->setEnabled(m_session.attempt().collectsLetters(m_session.attempt().shown()));
    lblUserAnswer->setText(m_session.attempt().pending());
    memAnalysis->clear();
    memAnalysis->appendPlainText(shown(view.analysis));
    scrollToTop(memAnalysis);
    showNote(q);
}

// The error count and the error-prone mark.
void TFrmMain::showWrongMark(const QuestionView& view) {
    QString caption = QStringLiteral("【本题已做错 ") + view.wrongTimes + QStringLiteral(" 次】");
    if (view.wrong)
        caption += QStringLiteral("【易错题】");
    showWrongMarkCaption(view.wrong);
    gbAnswer->setTitle(caption);
}

QuestionView TFrmMain::shownQuestion() const {
    const PaperQuestion& q = m_session.attempt().question(m_session.attempt().shown());
    std::optional<QuestionView> view = Questions::read(q.table, q.id, q.topicId);
    if (!view)
        throw std::runtime_error(QStringLiteral("本题已从题库删除").toStdString());
    return *view;
}

void TFrmMain::ShowChoiceQuestion() {
    const PaperQuestion& q = m_session.attempt().question(m_session.attempt().shown());
    const QuestionView view = shownQuestion();
    memQuestion->clear();
    showQuestionLines(q, view);
    showPicture(view.picName, view.picture);
    showWrongMark(view);
}

void TFrmMain::ShowCaseQuestion() {
    const PaperQuestion& q = m_session.attempt().question(m_session.attempt().shown());
    const QuestionView view = shownQuestion();
    memQuestion->clear();
    memQuestion->appendPlainText(shown(view.caseText));
    showPicture(view.picName, view.picture);
    showQuestionLines(q, view);
    showWrongMark(view);
}
