#include "BankBuilder.h"

#include "bank/BankSchema.h"
#include "bank/SqliteHelper.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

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
// A prepared statement with positional binds, for bulk inserts.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(m_st); }
    Stmt& text(int i, const QString& s) {
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(m_st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& integer(int i, qint64 v) {
        sqlite3_bind_int64(m_st, i, v);
        return *this;
    }
    Stmt& blob(int i, const QByteArray& b) {
        sqlite3_bind_blob(m_st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    qint64 run() {
        if (sqlite3_step(m_st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        return sqlite3_last_insert_rowid(m_db);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

const char* kQuestionInsert = "insert into %1 (PaperID, Topic, OpA, OpB, OpC, OpD, OpE, Answer, Analysis, tbName, "
                              "TopicID, isWrong, WrongTimes, Score, PicName) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)";

qint64 insertQuestion(sqlite3* db, const QString& table, qint64 paperId, const QJsonObject& q, int score,
                      qint64 topicId) {
    const QByteArray sql = QString::fromLatin1(kQuestionInsert).arg(table).toUtf8();
    Stmt st(db, sql.constData());
    const QJsonArray opts = q.value(QStringLiteral("options")).toArray();
    st.integer(1, paperId).text(2, q.value(QStringLiteral("topic")).toString());
    for (int i = 0; i < 5; ++i)
        st.text(3 + i, i < opts.size() ? opts[i].toString() : QString());
    st.text(8, q.value(QStringLiteral("answer")).toString())
        .text(9, q.value(QStringLiteral("analysis")).toString())
        .text(10, table)
        .integer(11, topicId)
        .integer(12, score)
        .text(13, q.value(QStringLiteral("pic")).toString());
    return st.run();
}

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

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
    const QJsonObject o = QJsonDocument::fromJson(json, &pe).object();
    if (pe.error != QJsonParseError::NoError) {
        if (error)
            *error = pe.errorString();
        return {};
    }
    *name = o.value(QStringLiteral("name")).toString();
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
        p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap,
                   b.value(QStringLiteral("text")).toString());
    }
    p.setPen(QPen(QColor(80, 80, 80), 1.6));
    p.setBrush(QColor(80, 80, 80));
    for (const QJsonValue& v : o.value(QStringLiteral("arrows")).toArray()) {
        const QJsonArray a = v.toArray();
        if (a.size() != 4)
            continue;
        const QPointF from(a[0].toDouble(), a[1].toDouble());
        const QPointF to(a[2].toDouble(), a[3].toDouble());
        p.drawLine(from, to);
        const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
        QPainterPath head;
        head.moveTo(to);
        head.lineTo(to - QPointF(std::cos(angle - 0.4) * 9, std::sin(angle - 0.4) * 9));
        head.lineTo(to - QPointF(std::cos(angle + 0.4) * 9, std::sin(angle + 0.4) * 9));
        head.closeSubpath();
        p.drawPath(head);
    }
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

bool BuildDemoBank(const QString& path, const QString& sourceDir, bool overwrite, QString* error) {
    const QDir papers(QDir(sourceDir).filePath(QStringLiteral("papers")));
    const QDir pictures(QDir(sourceDir).filePath(QStringLiteral("pictures")));
    const QStringList paperFiles = papers.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (paperFiles.isEmpty())
        return fail(error, QStringLiteral("no paper sources in %1").arg(papers.path()));
    if (!BankSchema::CreateEmptyBank(path, overwrite, error))
        return false;
    try {
        SqliteHelper::BankConnection c(path);
        BankSchema::Exec(c.db, QStringLiteral("begin"));
        for (const QString& file : paperFiles) {
            const QJsonObject paper = readJson(papers.filePath(file));
            const int km = paper.value(QStringLiteral("subject")).toInt();
            if (km < 1 || km > 4)
                throw std::runtime_error(QStringLiteral("%1: subject must be 1 to 4").arg(file).toStdString());
            const QString N = QString::number(km);
            Stmt ps(c.db, QStringLiteral("insert into tb_Paper%1 (Title, isReal, isShow) values (?, ?, 1)")
                              .arg(N)
                              .toUtf8()
                              .constData());
            const qint64 paperId = ps.text(1, paper.value(QStringLiteral("title")).toString())
                                       .integer(2, paper.value(QStringLiteral("isReal")).toInt())
                                       .run();
            for (const QJsonValue& q : paper.value(QStringLiteral("single")).toArray())
                insertQuestion(c.db, QStringLiteral("tb_Single") + N, paperId, q.toObject(), 1, 0);
            for (const QJsonValue& q : paper.value(QStringLiteral("multi")).toArray())
                insertQuestion(c.db, QStringLiteral("tb_Multi") + N, paperId, q.toObject(), 2, 0);
            for (const QJsonValue& cv : paper.value(QStringLiteral("cases")).toArray()) {
                const QJsonObject cs = cv.toObject();
                Stmt ts(c.db, QStringLiteral("insert into tb_CaseTopic%1 (Article, PicName) values (?, ?)")
                                  .arg(N)
                                  .toUtf8()
                                  .constData());
                const qint64 topicId = ts.text(1, cs.value(QStringLiteral("article")).toString())
                                           .text(2, cs.value(QStringLiteral("pic")).toString())
                                           .run();
                for (const QJsonValue& q : cs.value(QStringLiteral("items")).toArray()) {
                    QJsonObject item = q.toObject();
                    item.insert(QStringLiteral("pic"), QString());
                    insertQuestion(c.db, QStringLiteral("tb_CaseItem") + N, paperId, item, 2, topicId);
                }
            }
        }
        for (const QString& file : pictures.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(pictures.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(QStringLiteral("cannot read %1").arg(file).toStdString());
            QString name, why;
            const QByteArray jpeg = RenderPicture(f.readAll(), &name, &why);
            if (jpeg.isEmpty() || name.isEmpty())
                throw std::runtime_error(QStringLiteral("%1: %2").arg(file, why).toStdString());
            Stmt st(c.db, "insert into tb_Pic (PicName, Pic) values (?, ?)");
            st.text(1, name).blob(2, jpeg).run();
        }
        BankSchema::Exec(c.db, QStringLiteral("commit"));
    } catch (const ESqliteException& e) {
        QFile::remove(path);
        return fail(error, e.message().replace(QLatin1Char('\r'), QLatin1Char(' ')));
    } catch (const std::exception& e) {
        QFile::remove(path);
        return fail(error, QString::fromUtf8(e.what()));
    }
    return true;
}

bool BuildGeneratedBank(const QString& path, int papersPerSubject, bool overwrite, QString* error) {
    if (!BankSchema::CreateEmptyBank(path, overwrite, error))
        return false;
    try {
        SqliteHelper::BankConnection c(path);
        BankSchema::Exec(c.db, QStringLiteral("begin"));
        for (int km = 1; km <= 4; ++km) {
            const QString N = QString::number(km);
            const QString subject = BankSchema::SubjectName(km);
            for (int p = 0; p < papersPerSubject; ++p) {
                Stmt ps(c.db, QStringLiteral("insert into tb_Paper%1 (Title, isReal, isShow) values (?, ?, 1)")
                                  .arg(N)
                                  .toUtf8()
                                  .constData());
                const bool real = p % 2 == 0;
                const qint64 paperId =
                    ps.text(1, QStringLiteral("%1%2%3").arg(1990 + p).arg(subject, real ? QStringLiteral("真题")
                                                                                    : QStringLiteral("模拟")))
                        .integer(2, real ? 1 : 0)
                        .run();
                auto question = [&](int i, const QString& answer) {
                    QJsonObject q;
                    q.insert(QStringLiteral("topic"),
                             QStringLiteral("第%1题：下列关于企业法律事务的表述中，正确的是（  ）。").arg(i));
                    q.insert(QStringLiteral("options"),
                             QJsonArray{QStringLiteral("选项甲"), QStringLiteral("选项乙"), QStringLiteral("选项丙"),
                                        QStringLiteral("选项丁"), QStringLiteral("选项戊")});
                    q.insert(QStringLiteral("answer"), answer);
                    q.insert(QStringLiteral("analysis"), QStringLiteral("本题考查基本概念，答案见教材相关章节。"));
                    return q;
                };
                for (int i = 1; i <= 40; ++i)
                    insertQuestion(c.db, QStringLiteral("tb_Single") + N, paperId,
                                   question(i, QString(QChar(u'A' + i % 4))), 1, 0);
                for (int i = 41; i <= 70; ++i)
                    insertQuestion(c.db, QStringLiteral("tb_Multi") + N, paperId, question(i, QStringLiteral("ACD")),
                                   2, 0);
                for (int i = 71; i <= 90; i += 2) {
                    Stmt ts(c.db, QStringLiteral("insert into tb_CaseTopic%1 (Article, PicName) values (?, '')")
                                      .arg(N)
                                      .toUtf8()
                                      .constData());
                    const qint64 topicId =
                        ts.text(1, QStringLiteral("案例材料：甲公司与乙公司签订买卖合同，约定……（第%1组）").arg(i)).run();
                    insertQuestion(c.db, QStringLiteral("tb_CaseItem") + N, paperId, question(i, QStringLiteral("AB")),
                                   2, topicId);
                    insertQuestion(c.db, QStringLiteral("tb_CaseItem") + N, paperId, question(i + 1, QStringLiteral("C")),
                                   2, topicId);
                }
            }
        }
        BankSchema::Exec(c.db, QStringLiteral("commit"));
    } catch (const ESqliteException& e) {
        return fail(error, e.message().replace(QLatin1Char('\r'), QLatin1Char(' ')));
    } catch (const std::exception& e) {
        return fail(error, QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace BankBuilder
