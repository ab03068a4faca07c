/*
 * Builds question banks for the bank tool. BuildDemoBank reads paper JSON from sourceDir/papers
 * and picture descriptions from sourceDir/pictures, while BuildGeneratedBank makes numbered filler
 * papers for every subject. Both first create an empty bank file and then write everything through
 * one BankTransaction that is committed only after the last insert. insertQuestion turns each JSON
 * question into a NewQuestion, checks a matching QuestionDraft with QuestionRules and stores it.
 * RenderPicture draws a JPEG from a JSON description. Any exception becomes a false return with
 * the message in *error.
 */
#include "BankBuilder.h"

#include "bank/BankSchema.h"
#include "bank/BankTransaction.h"
#include "bank/QuestionRules.h"
#include "bank/Questions.h"
#include "bank/Vocabulary.h"
#include "bank/SqliteHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <stdexcept>

namespace {
// A question of a source file: its texts, options and picture name. The question
// rules hold for what the tool stores as for every other route into the bank: a
// question with a fault stops the build, its doubts are reported. Sources carry
// no score; the kind's own is stored.
qint64 insertQuestion(BankTransaction& t, QuestionKind kind, Subject subject, qint64 paperId, const QJsonObject& q,
                      qint64 topicId, const QString& caseText = QString(), const QString& casePicture = QString(),
                      QStringList* warnings = nullptr) {
    NewQuestion question;
    question.paperId = paperId;
    // Missing keys give empty strings; options beyond the fifth are ignored, and missing ones are
    // padded with empty strings.
    question.topic = q.value(QStringLiteral("topic")).toString();
    const QJsonArray opts = q.value(QStringLiteral("options")).toArray();
    for (int i = 0; i < 5; ++i)
        question.options << (i < opts.size() ? opts[i].toString() : QString());
    question.answer = q.value(QStringLiteral("answer")).toString();
    question.analysis = q.value(QStringLiteral("analysis")).toString();
    question.topicId = topicId;
    question.picName = q.value(QStringLiteral("pic")).toString();

    QuestionDraft d;
    d.kind = kind;
    d.topic = question.topic;
    for (int i = 0; i < 5; ++i)
        d.options[i] = question.options.at(i);
    d.answer = question.answer;
    d.score = Vocabulary::defaultScore(kind);
    d.analysis = question.analysis;
    // For case questions the rules check the case's picture, not the item's own pic, which
    // BuildDemoBank clears before calling.
    d.picture = kind == QuestionKind::Case ? casePicture : question.picName;
    d.caseText = caseText;
    const QVector<QuestionRules::Problem> found = QuestionRules::problems(d);
    // The prefix names the table and the first 30 characters of the topic, so a reported problem
    // can be traced back to its question.
    const QString where =
        QStringLiteral("%1 question \"%2\": ").arg(Vocabulary::questionTable(kind, subject), d.topic.left(30));
    // A fault throws with all problems joined by "；"; this aborts the whole build in the caller.
    if (QuestionRules::hasFault(found))
        throw std::runtime_error((where + QuestionRules::texts(found).join(QStringLiteral("；"))).toStdString());
    // Without a warnings list, as BuildGeneratedBank calls it, problems that are not faults are
    // dropped.
    if (warnings)
        for (const QString& text : QuestionRules::texts(found))
            *warnings << where + text;
    // The rules run on the raw answer text, but what is stored is readAnswer's reading of it, not
    // the source text as written.
    question.answer = QuestionRules::readAnswer(question.answer);
    return Questions::insert(t, kind, subject, question);
}

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// Throws for an unreadable file, a parse error or a root that is not an object; the parse message
// carries the path and the byte offset.
QJsonObject readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(path).toStdString());
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        throw std::runtime_error(
            QStringLiteral("%1: %2 at offset %3").arg(path, pe.errorString()).arg(pe.offset).toStdString());
    return doc.object();
}
} // namespace

namespace BankBuilder {

QByteArray RenderPicture(const QByteArray& json, QString* name, QString* error) {
    QJsonParseError pe;
    // A valid root that is not an object parses without error but gives an empty object, hence an
    // empty name and default drawing; BuildDemoBank rejects the empty name. name must point to a
    // string, while error may be null.
    const QJsonObject o = QJsonDocument::fromJson(json, &pe).object();
    if (pe.error != QJsonParseError::NoError) {
        if (error)
            *error = pe.errorString();
        return {};
    }
    *name = o.value(QStringLiteral("name")).toString();
    // Defaults are 640×400, clamped to 16..4000; for example, width 10 becomes 16 and 5000 becomes
    // 4000.
    const int w = qBound(16, o.value(QStringLiteral("width")).toInt(640), 4000);
    const int h = qBound(16, o.value(QStringLiteral("height")).toInt(400), 4000);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(252, 252, 248));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont titleFont(QStringLiteral("WenQuanYi Micro Hei"));
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(QColor(40, 40, 40));
    // The title is centred in a 32-pixel strip near the top edge.
    p.drawText(QRect(0, 6, w, 32), Qt::AlignCenter, o.value(QStringLiteral("title")).toString());

    QFont boxFont(QStringLiteral("WenQuanYi Micro Hei"));
    boxFont.setPixelSize(14);
    p.setFont(boxFont);
    for (const QJsonValue& v : o.value(QStringLiteral("boxes")).toArray()) {
        const QJsonObject b = v.toObject();
        const QRectF r(b.value(QStringLiteral("x")).toDouble(), b.value(QStringLiteral("y")).toDouble(),
                       b.value(QStringLiteral("w")).toDouble(), b.value(QStringLiteral("h")).toDouble());
        p.setPen(QPen(QColor(30, 90, 150), 1.5));
        p.setBrush(QColor(222, 236, 250));
        p.drawRoundedRect(r, 6, 6);
        p.setPen(QColor(20, 20, 20));
        // Box text wraps inside the rectangle, inset by 3 px left and right and 2 px top and
        // bottom.
        p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap,
                   b.value(QStringLiteral("text")).toString());
    }
    p.setPen(QPen(QColor(80, 80, 80), 1.6));
    p.setBrush(QColor(80, 80, 80));
    for (const QJsonValue& v : o.value(QStringLiteral("arrows")).toArray()) {
        const QJsonArray a = v.toArray();
        // An arrow is [x1, y1, x2, y2]; any other length is skipped.
        if (a.size() != 4)
            continue;
        const QPointF from(a[0].toDouble(), a[1].toDouble());
        const QPointF to(a[2].toDouble(), a[3].toDouble());
        p.drawLine(from, to);
        // The head is a filled triangle whose two back corners lie 9 px from the tip at ±0.4 rad
        // from the line. For a rightward arrow ending at (100, 50), they come to about (91.7,
        // 53.5) and (91.7, 46.5).
        const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
        QPainterPath head;
        head.moveTo(to);
        head.lineTo(to - QPointF(std::cos(angle - 0.4) * 9, std::sin(angle - 0.4) * 9));
        head.lineTo(to - QPointF(std::cos(angle + 0.4) * 9, std::sin(angle + 0.4) * 9));
        head.closeSubpath();
        p.drawPath(head);
    }
    // The painter is ended before saving, so the image holds every stroke.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "JPEG", 90)) {
        if (error)
            *error = QStringLiteral("JPEG encoding failed");
        return {};
    }
    return bytes;
}

bool BuildDemoBank(const QString& path, const QString& sourceDir, bool overwrite, QString* error,
                   QStringList* warnings) {
    const QDir papers(QDir(sourceDir).filePath(QStringLiteral("papers")));
    const QDir pictures(QDir(sourceDir).filePath(QStringLiteral("pictures")));
    // Papers are created in file-name order.
    const QStringList paperFiles = papers.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (paperFiles.isEmpty())
        return fail(error, QStringLiteral("no paper sources in %1").arg(papers.path()));
    // On failure CreateEmptyBank has already filled *error, and nothing else is attempted.
    if (!BankSchema::CreateEmptyBank(path, overwrite, error))
        return false;
    try {
        BankTransaction t(path);
        for (const QString& file : paperFiles) {
            const QJsonObject paper = readJson(papers.filePath(file));
            const int number = paper.value(QStringLiteral("subject")).toInt();
            // Subject is checked to be 1..4 before the cast to Subject.
            if (number < 1 || number > 4)
                throw std::runtime_error(QStringLiteral("%1: subject must be 1 to 4").arg(file).toStdString());
            const Subject subject = Subject(number);
            const QString title = paper.value(QStringLiteral("title")).toString();
            const qint64 paperId = Papers::create(t, subject, title, paper.value(QStringLiteral("isReal")).toInt() != 0);
            // Papers::create returns 0 for a title already present, which is reported as a
            // duplicate paper.
            if (paperId == 0)
                throw std::runtime_error(QStringLiteral("%1: paper \"%2\" is there twice").arg(file, title).toStdString());
            for (const QJsonValue& q : paper.value(QStringLiteral("single")).toArray())
                insertQuestion(t, QuestionKind::Single, subject, paperId, q.toObject(), 0, QString(), QString(), warnings);
            for (const QJsonValue& q : paper.value(QStringLiteral("multi")).toArray())
                insertQuestion(t, QuestionKind::Multi, subject, paperId, q.toObject(), 0, QString(), QString(), warnings);
            for (const QJsonValue& cv : paper.value(QStringLiteral("cases")).toArray()) {
                const QJsonObject cs = cv.toObject();
                // Each case becomes one case topic; its items share the topicId and are checked
                // against the case's article and picture.
                const qint64 topicId = Questions::insertCase(t, subject, cs.value(QStringLiteral("article")).toString(),
                                                             cs.value(QStringLiteral("pic")).toString());
                for (const QJsonValue& q : cs.value(QStringLiteral("items")).toArray()) {
                    QJsonObject item = q.toObject();
                    // The item's own pic is cleared, so case questions store no picture; the
                    // picture stays with the case topic.
                    item.insert(QStringLiteral("pic"), QString());
                    insertQuestion(t, QuestionKind::Case, subject, paperId, item, topicId,
                                   cs.value(QStringLiteral("article")).toString(), cs.value(QStringLiteral("pic")).toString(),
                                   warnings);
                }
            }
        }
        // Pictures go into the same transaction after the papers, and a missing pictures folder
        // simply adds none. A missing name is reported with an empty reason, since RenderPicture
        // does not set why for it.
        for (const QString& file : pictures.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(pictures.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(QStringLiteral("cannot read %1").arg(file).toStdString());
            QString name, why;
            const QByteArray jpeg = RenderPicture(f.readAll(), &name, &why);
            if (jpeg.isEmpty() || name.isEmpty())
                throw std::runtime_error(QStringLiteral("%1: %2").arg(file, why).toStdString());
            Pictures::add(t, name, jpeg);
        }
        // Reached only if every paper and picture went in. Both catch blocks delete the file at
        // path, so a failed demo build leaves no bank behind.
        t.Commit();
    } catch (const ESqliteException& e) {
        QFile::remove(path);
        // Carriage returns become spaces so the message stays on one line.
        return fail(error, e.message().replace(QLatin1Char('\r'), QLatin1Char(' ')));
    } catch (const std::exception& e) {
        QFile::remove(path);
        return fail(error, QString::fromUtf8(e.what()));
    }
    return true;
}

bool BuildGeneratedBank(const QString& path, int papersPerSubject, bool overwrite, QString* error) {
    // Unlike the demo build, a failure after this point leaves the newly created file in place.
    if (!BankSchema::CreateEmptyBank(path, overwrite, error))
        return false;
    try {
        BankTransaction t(path);
        for (Subject subject : Vocabulary::subjects()) {
            const QString name = Vocabulary::subjectName(subject);
            for (int p = 0; p < papersPerSubject; ++p) {
                // Even-numbered papers are real exams. For example, p = 0 gives "1990" + name +
                // "真题", and p = 1 gives "1991" + name + "模拟".
                const bool real = p % 2 == 0;
                const qint64 paperId = Papers::create(
                    t, subject,
                    QStringLiteral("%1%2%3").arg(1990 + p).arg(name, real ? QStringLiteral("真题") : QStringLiteral("模拟")),
                    real);
                // Generated questions are built as JSON so they pass through the same
                // insertQuestion checks as source files.
                auto question = [&](int i, const QString& answer, int options = 5) {
                    QJsonObject q;
                    q.insert(QStringLiteral("topic"),
                             QStringLiteral("第%1题：下列关于企业法律事务的表述中，正确的是（  ）。").arg(i));
                    QJsonArray texts{QStringLiteral("选项甲"), QStringLiteral("选项乙"), QStringLiteral("选项丙"),
                                     QStringLiteral("选项丁"), QStringLiteral("选项戊")};
                    // Single questions get four options and multi questions five, so a single
                    // question never fills option E.
                    while (texts.size() > options)
                        texts.removeLast();
                    q.insert(QStringLiteral("options"), texts);
                    q.insert(QStringLiteral("answer"), answer);
                    q.insert(QStringLiteral("analysis"), QStringLiteral("本题考查基本概念，答案见教材相关章节。"));
                    return q;
                };
                for (int i = 1; i <= 40; ++i)
                    insertQuestion(t, QuestionKind::Single, subject, paperId, question(i, QString(QChar(u'A' + i % 4)), 4),
                                   0);
                for (int i = 41; i <= 70; ++i)
                    insertQuestion(t, QuestionKind::Multi, subject, paperId, question(i, QStringLiteral("ACD")), 0);
                // i runs 71, 73, …, 89, giving ten cases with two questions each (i and i+1),
                // numbered up to 90.
                for (int i = 71; i <= 90; i += 2) {
                    const QString article = QStringLiteral("案例材料：甲公司与乙公司签订买卖合同，约定……（第%1组）").arg(i);
                    // The case topic gets an empty picture, and no case picture is passed to the
                    // checks.
                    const qint64 topicId = Questions::insertCase(t, subject, article, QStringLiteral(""));
                    insertQuestion(t, QuestionKind::Case, subject, paperId, question(i, QStringLiteral("AB")), topicId,
                                   article);
                    insertQuestion(t, QuestionKind::Case, subject, paperId, question(i + 1, QStringLiteral("C")),
                                   topicId, article);
                }
            }
        }
        t.Commit();
    } catch (const ESqliteException& e) {
        return fail(error, e.message().replace(QLatin1Char('\r'), QLatin1Char(' ')));
    } catch (const std::exception& e) {
        return fail(error, QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace BankBuilder
