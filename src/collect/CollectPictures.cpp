// The picture folder and the import of the picture files named in the bank.
#include "CollectDataFrm.h"

#include "CollectRules.h"
#include "common/StringHelper.h"
#include "platform/Dialogs.h"
#include "storage/BankSchema.h"
#include "storage/SqliteHelper.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>

#include <stdexcept>

namespace {

// The import's own connection, closed however the import ends.
class BankConnection {
public:
    // Opens its own bank connection and closes it in the destructor, so a throw during the import
    // still closes it; copying is disabled so CloseBank runs once per connection.
    BankConnection() : m_db(SqliteHelper::OpenBank()) {}
    ~BankConnection() { SqliteHelper::CloseBank(m_db); }
    BankConnection(const BankConnection&) = delete;
    BankConnection& operator=(const BankConnection&) = delete;
    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db;
};

class Statement {
public:
    // A failed prepare goes to RaiseError with the statement text; the destructor finalizes
    // whatever handle was set.
    Statement(sqlite3* db, const QString& sql) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK ||
            !m_stmt)
            SqliteHelper::RaiseError(db, QStringLiteral("Error executing SQL"), sql);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// The id goes into the statement text, which is why the caller checks it is a whole number. The
// blob is bound SQLITE_STATIC, so bytes must outlive the step, which holds because the reference
// is kept for the whole call.
void storePicture(sqlite3* db, const QString& id, const QByteArray& bytes) {
    const QString sql = StringHelper::JoinLines(
        {QStringLiteral(" update tb_Pic "), QStringLiteral(" set Pic = ? "), QStringLiteral(" where id = ") + id});
    Statement st(db, sql);
    if (sqlite3_bind_blob(st.get(), 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_step(st.get()) != SQLITE_DONE)
        SqliteHelper::RaiseError(db, QStringLiteral("Error executing SQL statement"), sql);
}

// Reads the whole file, throwing with the path and Qt's error text when it cannot be opened or
// read.
QByteArray readPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            (QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ") + file.errorString())
                .toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            (QStringLiteral("Cannot read file \"") + path + QStringLiteral("\". ") + file.errorString())
                .toStdString());
    return bytes;
}
} // namespace

void TFrmCollectData::btnPicFolderClick() {
    const QString dir = Dialogs::SelectDirectory(QStringLiteral("请选择图片文件夹"));
    // A cancelled dialog leaves the folder as it was; the added slash lets picture names be
    // appended directly.
    if (!dir.isEmpty())
        lblPicFolder->setText(dir + QLatin1Char('/'));
}

// First adds each picture name used by the twelve tables to tb_Pic, then loads the file of every
// named tb_Pic row into its Pic column. The first bad id, rejected name or unreadable file throws
// and ends the import, so the count message appears only when every row was stored.
void TFrmCollectData::btnImportPicClick() {
    static const char* const tables[] = {"tb_Single1",    "tb_Single2",    "tb_Single3",    "tb_Single4",
                                         "tb_Multi1",     "tb_Multi2",     "tb_Multi3",     "tb_Multi4",
                                         "tb_CaseTopic1", "tb_CaseTopic2", "tb_CaseTopic3", "tb_CaseTopic4"};
    // One row per picture name: a name already gathered by an earlier run, or by
    // an earlier table of this run, is not added again.
    for (const char* t : tables)
        ExecSql(StringHelper::JoinLines(
            {QStringLiteral(" insert into tb_Pic( PicName)"),
             QStringLiteral(" select distinct PicName from ") + QLatin1String(t) + QStringLiteral(" where PicName <> ''"),
             QStringLiteral(" and PicName not in ( select PicName from tb_Pic where PicName is not null )")}));

    const QString folder = lblPicFolder->text();
    auto rows = QueryTable(StringHelper::JoinLines(
        {QStringLiteral(" select id, PicName "), QStringLiteral(" from tb_Pic "), QStringLiteral(" where PicName <> ''")}));
    // Shows how many rows will be loaded.
    lblMsg->setText(QString::number(rows->RowCount()));

    int count = 0;
    {
        BankConnection bank;
        for (; !rows->Eof(); rows->Next()) {
            QCoreApplication::processEvents();
            const QString id = rows->FieldAsString(QStringLiteral("id"));
            const QString name = rows->FieldAsString(QStringLiteral("PicName"));
            // Checked because storePicture pastes the id into its statement.
            if (!BankSchema::IsWholeNumber(id))
                throw ESqliteException(QStringLiteral("图片记录编号无效：\"") + id + QLatin1Char('"'));
            // The name comes from the bank: it may lead below the folder, never out of it.
            if (!CollectRules::IsSafePictureName(name))
                throw std::runtime_error(
                    (QStringLiteral("图片名称不在图片目录之内，已停止导入：\"") + name + QLatin1Char('"'))
                        .toStdString());
            storePicture(bank.db(), id, readPicture(folder + name));
            ++count;
        }
    }
    Dialogs::ShowMessage(QStringLiteral("成功导入图片数量:") + QString::number(count));
}
