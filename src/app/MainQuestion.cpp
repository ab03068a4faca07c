// Decoding a slot of the answer sheet and showing its question.
#include "MainFrm.h"

#include "Image.h"
#include "common/StringHelper.h"
#include "platform/StringGrid.h"
#include "storage/BankSchema.h"
#include "storage/SqliteHelper.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {
// A left outer join keeps a question row even when no picture row matches; Pic is then null.
const QString kPictureJoin = QStringLiteral(" left outer join tb_Pic  b on  a.PicName = b.PicName ");

// A damaged or hostile bank can hold texts of megabytes; laying out one such line
// freezes the window for seconds, so only a readable part is shown.
constexpr int kMaxShownChars = 100000;

// Texts up to 100000 characters pass unchanged; longer ones keep their first 100000 and get a
// truncation note appended.
QString shown(const QString& text) {
    if (text.size() <= kMaxShownChars)
        return text;
    return text.left(kMaxShownChars) + QStringLiteral("……（内容过长，已截断）");
}

// appendPlainText leaves the view at the end, so both the cursor and the scroll bar are sent back
// to the top.
void scrollToTop(QPlainTextEdit* memo) {
    memo->moveCursor(QTextCursor::Start);
    memo->verticalScrollBar()->setValue(0);
}

// The slot's table and ids come from the bank: they must name a question table
// and be whole numbers before they go into a statement.
void checkReference(const QString& table, const QString& id) {
    // Table and id are pasted into the query text, so both are checked before any statement is
    // built; failure is raised as ESqliteException.
    if (!BankSchema::IsQuestionTable(table) || !BankSchema::IsWholeNumber(id))
        throw ESqliteException(
            QStringLiteral("Invalid question reference: table \"%1\", id \"%2\"").arg(table, id));
}
} // namespace

// Each field is the text between its pair of marks: the number before the first dot, the id in
// square brackets, the answer in parentheses, and the score in 【】. The given answer is in braces,
// the earned points in angle brackets, the table in 《》 and the case topic id in 〖〗. An empty cell
// clears only FCurrentSlot and leaves the other fields as they were.
void TFrmMain::DecodeSlot(int col, int row) {
    FCurrentSlot = sgHide->Cell(col, row);
    if (FCurrentSlot.isEmpty())
        return;
    FSlotNo = TextBefore(FCurrentSlot, 0, QStringLiteral("."));
    FSlotId = TextBetween(FCurrentSlot, QStringLiteral("["), QStringLiteral("]"));
    FSlotAnswer = TextBetween(FCurrentSlot, QStringLiteral("("), QStringLiteral(")"));
    FSlotScore = TextBetween(FCurrentSlot, QStringLiteral("【"), QStringLiteral("】"));
    FSlotUserAnswer = TextBetween(FCurrentSlot, QStringLiteral("{"), QStringLiteral("}"));
    FSlotEarned = TextBetween(FCurrentSlot, QStringLiteral("<"), QStringLiteral(">"));
    FSlotTable = TextBetween(FCurrentSlot, QStringLiteral("《"), QStringLiteral("》"));
    FSlotTopicId = TextBetween(FCurrentSlot, QStringLiteral("〖"), QStringLiteral("〗"));
}

// A slot whose table names no kind returns early and leaves the right and wrong marks as they
// were. After submission the marks compare the two answer labels that the display has just filled.
void TFrmMain::ShowQuestion() {
    switch (KindOfTable(FSlotTable)) {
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
    if (FExamMode == 1) {
        const bool right = lblUserAnswer->text() == lblAnswer->text();
        imgRight->setVisible(right);
        imgWrong->setVisible(!right);
    } else {
        imgRight->hide();
        imgWrong->hide();
    }
}

// An empty name hides the picture panel. The bytes are decoded as JPEG only, and anything that
// fails to decode also clears the image. raise keeps the panel above the question text.
void TFrmMain::showPicture(const QString& picName, const QByteArray& bytes) {
    if (picName.isEmpty()) {
        pngImg->hide();
        return;
    }
    // A name without picture data, or data that is not a JPEG, shows no picture.
    const QImage image = QImage::fromData(bytes, "JPEG");
    if (image.isNull()) {
        imgTest->Clear();
        pngImg->hide();
        return;
    }
    imgTest->SetImage(image);
    pngImg->show();
    pngImg->raise();
}

// Steps 2 to 8 of a display, from the question row: the numbered question, its
// options and buttons, the two answer labels and the analysis.
void TFrmMain::showQuestionLines(const TSqliteTable& t) {
    const QString topic = t.FieldAsString(QStringLiteral("Topic")); // a missing row fails here
    memQuestion->appendPlainText(FSlotNo + QStringLiteral(". ") + shown(topic));
    memQuestion->appendPlainText(QStringLiteral("A. ") + shown(t.FieldAsString(QStringLiteral("OpA"))));
    memQuestion->appendPlainText(QStringLiteral("B. ") + shown(t.FieldAsString(QStringLiteral("OpB"))));
    // Options A and B are always listed. C, D and E appear only when their text is not blank, and
    // their buttons are enabled or disabled to match.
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

    lblAnswer->setText(FSlotAnswer);
    // OK is enabled only for answers of two or more letters, the case in which RecordAnswer waits
    // for OK before saving.
    sbtnSelectedOK->setEnabled(StringHelper::Trim(FSlotAnswer).size() >= 2);
    lblUserAnswer->setText(FSlotUserAnswer);
    memAnalysis->clear();
    memAnalysis->appendPlainText(shown(t.FieldAsString(QStringLiteral("Analysis"))));
    scrollToTop(memAnalysis);
}

// Step 10: the error count and the error-prone mark.
void TFrmMain::showWrongMark(const TSqliteTable& t) {
    // The caption shows the row's error count; an isWrong of exactly 1 adds the error-prone tag
    // and turns the button into its cancel form.
    QString caption = QStringLiteral("【本题已做错 ") + t.FieldAsString(QStringLiteral("WrongTimes")) +
                      QStringLiteral(" 次】");
    if (t.FieldAsString(QStringLiteral("isWrong")) == QLatin1String("1")) {
        caption += QStringLiteral("【易错题】");
        btnSetWrong->setText(QStringLiteral("取消易错题"));
    } else {
        btnSetWrong->setText(QStringLiteral("设为易错题"));
    }
    gbAnswer->setTitle(caption);
}

// One joined query gives the question row with its picture; the Pic blob is read only when a
// picture name is present.
void TFrmMain::ShowChoiceQuestion() {
    checkReference(FSlotTable, FSlotId);
    auto t = QueryTable(StringHelper::JoinLines({QStringLiteral(" select a.* , b.Pic "),
                                                 QStringLiteral(" from  ") + FSlotTable + QStringLiteral(" a "),
                                                 kPictureJoin, QStringLiteral(" where a.ID =") + FSlotId}));
    memQuestion->clear();
    showQuestionLines(*t);
    const QString picName = t->FieldAsString(QStringLiteral("PicName"));
    showPicture(picName, picName.isEmpty() ? QByteArray() : t->FieldAsBlob(t->FieldIndex(QStringLiteral("Pic"))));
    showWrongMark(*t);
}

void TFrmMain::ShowCaseQuestion() {
    checkReference(FSlotTable, FSlotId);
    // A case item must come from a tb_CaseItem table and name a whole-number topic id, because the
    // topic table and id are also pasted into a query.
    if (!FSlotTable.startsWith(QLatin1String("tb_CaseItem")) || !BankSchema::IsWholeNumber(FSlotTopicId))
        throw ESqliteException(QStringLiteral("Invalid case reference: table \"%1\", topic id \"%2\"")
                                   .arg(FSlotTable, FSlotTopicId));
    QString rest = FSlotTable;
    // The prefix is removed to keep the subject suffix, e.g. tb_CaseItem3 gives 3 and so
    // tb_CaseTopic3.
    rest.remove(rest.indexOf(QLatin1String("tb_CaseItem")), int(qstrlen("tb_CaseItem")));

    auto topic = QueryTable(StringHelper::JoinLines({QStringLiteral(" select a.* , b.Pic "),
                                                     QStringLiteral(" from tb_CaseTopic") + rest + QStringLiteral(" a "),
                                                     kPictureJoin, QStringLiteral(" where a.ID =") + FSlotTopicId}));
    memQuestion->clear();
    memQuestion->appendPlainText(shown(topic->FieldAsString(QStringLiteral("Article"))));
    const QString picName = topic->FieldAsString(QStringLiteral("PicName"));
    showPicture(picName,
                picName.isEmpty() ? QByteArray() : topic->FieldAsBlob(topic->FieldIndex(QStringLiteral("Pic"))));

    // The item row is queried without the picture join, so the picture shown stays the topic's.
    // Its numbered question is appended below the article without clearing the text first.
    auto t = QueryTable(StringHelper::JoinLines(
        {QStringLiteral(" select * "), QStringLiteral(" from ") + FSlotTable, QStringLiteral(" where ID =") + FSlotId}));
    showQuestionLines(*t);
    showWrongMark(*t);
}
