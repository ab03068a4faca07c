/*
 * Keeps asking until the user either quits, which returns an empty string, or picks an existing
 * file, which is returned as an absolute path. Cancelling the picker or picking a non-file brings
 * the question back.
 */
#include "main/NoBankBox.h"

#include "widgets/Dialogs.h"

#include <QFileInfo>

QString NoBankBox::Ask(const QStringList& lookedAt) {
    const QString text = QStringLiteral("没有找到题库文件 law.dll。查找过：\n") + lookedAt.join(QLatin1Char('\n')) +
                         QStringLiteral("\n\n可以打开一个题库文件，或退出程序。");
    for (;;) {
        // The last argument, 1, makes quitting the default choice.
        const int choice = Dialogs::AskChoice(QStringLiteral("找不到题库"), text,
                                              {QStringLiteral("打开题库文件…"), QStringLiteral("退出")}, 1);
        if (choice != 0)
            return QString();
        const QString file =
            Dialogs::OpenFileName(QStringLiteral("打开题库文件"), QStringLiteral("题库文件 (*.dll *.db);;所有文件 (*)"));
        if (!file.isEmpty() && QFileInfo(file).isFile())
            return QFileInfo(file).absoluteFilePath();
        // Cancelled, or not a file: asked again.
    }
}
