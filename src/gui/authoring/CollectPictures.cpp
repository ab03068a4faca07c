// The picture folder and the import of the picture files named in the bank.
#include "authoring/CollectDataFrm.h"

#include "authoring/CollectRules.h"
#include "text/StringHelper.h"
#include "widgets/Dialogs.h"
#include "widgets/JpegPicture.h"
#include "bank/BankTransaction.h"
#include "bank/QuestionRules.h"
#include "bank/Questions.h"
#include "bank/SqliteHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {
// Why a picture file could not be read, or an empty text when it was.
QString readPicture(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? QStringLiteral("文件无法打开（") + file.errorString() + QStringLiteral("）")
                             : QStringLiteral("图片目录中没有这个文件");
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("文件读取出错（") + file.errorString() + QStringLiteral("）");
    return QString();
}

} // namespace

void TFrmCollectData::btnPicFolderClick() {
    const QString dir = Dialogs::SelectDirectory(QStringLiteral("请选择图片文件夹"));
    if (!dir.isEmpty())
        lblPicFolder->setText(dir + QLatin1Char('/'));
}

void TFrmCollectData::btnImportPicClick() {
    const QString folder = lblPicFolder->text();
    int count = 0;
    QStringList skipped;
    QStringList converted;
    QStringList kept; // in the bank already, not in the folder
    QStringList failedTables;
    QStringList details;
    try {
        // The names and the pictures of one import are stored together or not at all.
        BankTransaction t;
        // One row per picture name: a name already gathered by an earlier run, or by
        // an earlier table of this run, is not added again.
        for (const QString& table : Pictures::nameSources()) {
            try {
                Pictures::gatherNames(t, table);
            } catch (const ESqliteException& e) {
                if (!t.isActive())
                    throw;
                failedTables << table;
                details << e.message();
            }
        }
        const QVector<PictureRow> rows = Pictures::named(t);
        lblMsg->setText(QString::number(rows.size()));
        for (const PictureRow& row : rows) {
            const qint64 id = row.id;
            const QString& name = row.name;
            // A refused or missing picture is named at the end; the rest still load.
            // The name comes from the bank: it may lead below the folder, never out of it.
            if (!QuestionRules::isSafePictureName(name)) {
                skipped << QLatin1Char('"') + name + QStringLiteral("\"：名称指向图片目录之外，已拒绝");
                continue;
            }
            QByteArray bytes;
            const QString path = folder + name;
            if (row.stored && !QFileInfo::exists(path)) {
                kept << QLatin1Char('"') + name + QLatin1Char('"');
                continue;
            }
            QString problem = readPicture(path, bytes);
            const QString from = problem.isEmpty() ? JpegPicture::asJpeg(bytes, &problem) : QString();
            if (!problem.isEmpty()) {
                skipped << QLatin1Char('"') + name + QStringLiteral("\"：") + problem;
                continue;
            }
            if (!from.isEmpty())
                converted << QLatin1Char('"') + name + QStringLiteral("\"：") + from +
                                 QStringLiteral(" 已转换为 JPEG");
            Pictures::store(t, id, bytes);
            ++count;
        }
        t.Commit();
    } catch (const ESqliteException& e) {
        Dialogs::MessageBoxWithDetails(QStringLiteral("保存图片"),
                                       QStringLiteral("没有导入任何图片：") + BankErrors::Reason(e), e.message(),
                                       Dialogs::Icon::Error);
        return;
    }
    QString text = QStringLiteral("成功导入图片数量:") + QString::number(count);
    if (!converted.isEmpty())
        text += QStringLiteral("\r其中转换为 JPEG 的 ") + QString::number(converted.size()) +
                QStringLiteral(" 个：\r") + converted.join(QLatin1Char('\r'));
    if (!kept.isEmpty())
        text += QStringLiteral("\r题库中已有、图片目录中没有的 ") + QString::number(kept.size()) +
                QStringLiteral(" 个（保留题库中的图片）：\r") + kept.join(QLatin1Char('\r'));
    if (!skipped.isEmpty())
        text += QStringLiteral("\r跳过 ") + QString::number(skipped.size()) + QStringLiteral(" 个：\r") +
                skipped.join(QLatin1Char('\r'));
    if (!failedTables.isEmpty())
        text += QStringLiteral("\r未能读取图片名称的表：") + failedTables.join(QStringLiteral("、"));
    if (details.isEmpty())
        Dialogs::ShowMessage(text);
    else
        Dialogs::MessageBoxWithDetails(QStringLiteral("保存图片"), text, details.join(QLatin1Char('\r')),
                                       Dialogs::Icon::Warning);
}
