// Showing the current question of the sitting.
#include "main/MainFrm.h"

#include "widgets/Image.h"
#include "text/StringHelper.h"
#include "bank/BankSchema.h"
#include "bank/SqliteHelper.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {
const QString kPictureJoin = QStringLiteral(" left outer join tb_Pic  b on  a.PicName = b.PicName ");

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

// The question's table and ids come from the bank: they must name a question
// table and be whole numbers before they go into a statement.
void checkReference(const QString& table, const QString& id) {
    if (!BankSchema::IsQuestionTable(table) || !BankSchema::IsWholeNumber(id))
        throw ESqliteException(
            QStringLiteral("Invalid question reference: table \"%1\", id \"%2\"").arg(table, id));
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
    if (m_session.attempt().examMode()) {
        const Attempt& a = m_session.attempt();
        const bool right = a.pending() == a.question(a.shown()).answer;
        imgRight->setVisible(right);
        imgWrong->setVisible(!right);
    } else {
        imgRight->hide();
        imgWrong->hide();
    }
}

void TFrmMain::showPicture(const QString& picName, const QByteArray& bytes) {
    if (picName.isEmpty()) {
        pngImg->hide();
        return;
    }
    // The question speaks of its picture ("图示为…"): when it cannot be shown the
    // panel says so instead of vanishing.
    const QImage image = QImage::fromData(bytes, "JPEG");
    if (image.isNull())
        imgTest->SetNotice(bytes.isEmpty() ? QStringLiteral("图片缺失") : QStringLiteral("图片无法显示"));
    else
        imgTest->SetImage(image);
    pngImg->show();
    pngImg->raise();
}

// The numbered question, its options and buttons, the two answer labels and the analysis.
void TFrmMain::showQuestionLines(const PaperQuestion& q, const TSqliteTable& t) {
    const QString topic = t.FieldAsString(QStringLiteral("Topic")); // a missing row fails here
    memQuestion->appendPlainText(QString::number(m_session.attempt().shown() + 1) + QStringLiteral(". ") + shown(topic));
    memQuestion->appendPlainText(QStringLiteral("A. ") + shown(t.FieldAsString(QStringLiteral("OpA"))));
    memQuestion->appendPlainText(QStringLiteral("B. ") + shown(t.FieldAsString(QStringLiteral("OpB"))));
    const struct {
        const char* column;
        QPushButton* button;
        const char* label;
    } optional[] = {{"OpC", btnC, "C. "}, {"OpD", btnD, "D. "}, {"OpE", btnE, "E. "}};
    for (const auto& o : optional) {
        const QString text = t.FieldAsString(QLatin1String(o.column));
        const bool has = !StringHelper::Trim(text).isEmpty();
        if (has)
            memQuestion->appendPlainText(QLatin1String(o.label) + shown(text));
        o.button->setEnabled(has);
    }
    scrollToTop(memQuestion);

    lblAnswer->setText(q.answer);
    sbtnSelectedOK->setEnabled(StringHelper::Trim(q.answer).size() >= 2);
    lblUserAnswer->setText(m_session.attempt().pending());
    memAnalysis->clear();
    memAnalysis->appendPlainText(shown(t.FieldAsString(QStringLiteral("Analysis"))));
    scrollToTop(memAnalysis);
}

// The error count and the error-prone mark.
void TFrmMain::showWrongMark(const TSqliteTable& t) {
    QString caption = QStringLiteral("【本题已做错 ") + t.FieldAsString(QStringLiteral("WrongTimes")) +
                      QStringLiteral(" 次】");
    const bool marked = t.FieldAsString(QStringLiteral("isWrong")) == QLatin1String("1");
    if (marked)
        caption += QStringLiteral("【易错题】");
    showWrongMarkCaption(marked);
    gbAnswer->setTitle(caption);
}

void TFrmMain::ShowChoiceQuestion() {
    const PaperQuestion& q = m_session.attempt().question(m_session.attempt().shown());
    checkReference(q.table, q.id);
    auto t = QueryTable(StringHelper::JoinLines({QStringLiteral(" select a.* , b.Pic "),
                                                 QStringLiteral(" from  ") + q.table + QStringLiteral(" a "),
                                                 kPictureJoin, QStringLiteral(" where a.ID = ?")}),
                        {q.id});
    memQuestion->clear();
    showQuestionLines(q, *t);
    const QString picName = t->FieldAsString(QStringLiteral("PicName"));
    showPicture(picName, picName.isEmpty() ? QByteArray() : t->FieldAsBlob(t->FieldIndex(QStringLiteral("Pic"))));
    showWrongMark(*t);
}

void TFrmMain::ShowCaseQuestion() {
    const PaperQuestion& q = m_session.attempt().question(m_session.attempt().shown());
    checkReference(q.table, q.id);
    if (!q.table.startsWith(QLatin1String("tb_CaseItem")) || !BankSchema::IsWholeNumber(q.topicId))
        throw ESqliteException(
            QStringLiteral("Invalid case reference: table \"%1\", topic id \"%2\"").arg(q.table, q.topicId));
    const QString rest = q.table.mid(int(qstrlen("tb_CaseItem")));

    auto topic = QueryTable(StringHelper::JoinLines({QStringLiteral(" select a.* , b.Pic "),
                                                     QStringLiteral(" from tb_CaseTopic") + rest + QStringLiteral(" a "),
                                                     kPictureJoin, QStringLiteral(" where a.ID = ?")}),
                            {q.topicId});
    memQuestion->clear();
    memQuestion->appendPlainText(shown(topic->FieldAsString(QStringLiteral("Article"))));
    const QString picName = topic->FieldAsString(QStringLiteral("PicName"));
    showPicture(picName,
                picName.isEmpty() ? QByteArray() : topic->FieldAsBlob(topic->FieldIndex(QStringLiteral("Pic"))));

    auto t = QueryTable(StringHelper::JoinLines(
                            {QStringLiteral(" select * "), QStringLiteral(" from ") + q.table, QStringLiteral(" where ID = ?")}),
                        {q.id});
    showQuestionLines(q, *t);
    showWrongMark(*t);
}
