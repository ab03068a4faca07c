// Dialogs answered in test mode, and the application's default error box for
// whatever an event handler did not catch.
#include "support/TestMain.h"

#include "widgets/Dialogs.h"
#include "widgets/LawApplication.h"
#include "bank/SqliteHelper.h"

#include <QMessageBox>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace {
// Throws from its event handler what the test asks for.
class Thrower : public QObject {
public:
    // Selects what event() throws: "std", "sqlite", "other", or anything else for no throw.
    QString what;
    // Set only when a User event is handled without throwing.
    bool handledAfter = false;

protected:
    // Only QEvent::User is intercepted; all other events go to QObject::event so the object still
    // works normally.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (what == QLatin1String("std"))
            throw std::runtime_error("'abc' is not a valid integer value");
        if (what == QLatin1String("sqlite"))
            throw ESqliteException(QStringLiteral("Error executing SQL.\rError [1]: 表不存在"), 1);
        if (what == QLatin1String("other"))
            throw 42;
        handledAfter = true;
        return true;
    }
};
} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with an empty record and no queued answers.
    void init() { Dialogs::ClearLog(); }

    void recordsEveryKind() {
        // In test mode, dialogs are recorded and answered from the queue instead of being shown.
        QVERIFY(Dialogs::TestMode());
        Dialogs::ShowMessage(QStringLiteral("消息"));
        Dialogs::MessageBox(QStringLiteral("提示"), QStringLiteral("正文"), Dialogs::Icon::Warning);
        Dialogs::ShowException(QStringLiteral("出错了"));
        const QVector<Dialogs::Shown>& log = Dialogs::ShownLog();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].kind, QStringLiteral("message"));
        QCOMPARE(log[0].text, QStringLiteral("消息"));
        // A plain message carries no icon, while an exception is always shown with the Error icon.
        QCOMPARE(log[0].icon, Dialogs::Icon::None);
        QCOMPARE(log[1].kind, QStringLiteral("box"));
        QCOMPARE(log[1].caption, QStringLiteral("提示"));
        QCOMPARE(log[1].text, QStringLiteral("正文"));
        QCOMPARE(log[1].icon, Dialogs::Icon::Warning);
        QCOMPARE(log[2].kind, QStringLiteral("exception"));
        QCOMPARE(log[2].text, QStringLiteral("出错了"));
        QCOMPARE(log[2].icon, Dialogs::Icon::Error);
        Dialogs::ClearLog();
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // Queued answers are used in order; an empty queue gives the safe answer.
    void answers_data() {
        QTest::addColumn<QStringList>("queued");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("result");
        QTest::newRow("confirm yes") << QStringList{"yes"} << "confirm" << "true";
        QTest::newRow("confirm no") << QStringList{"no"} << "confirm" << "false";
        // With an empty queue, a confirmation is No, an input box returns its default, and folder
        // and file choices return "".
        QTest::newRow("confirm unanswered is No") << QStringList{} << "confirm" << "false";
        QTest::newRow("input answered") << QStringList{"2015综合法律知识真题"} << "input" << "2015综合法律知识真题";
        QTest::newRow("input unanswered gives default") << QStringList{} << "input" << "默认";
        // A queued "" is a real answer and overrides the default "默认".
        QTest::newRow("input answered empty") << QStringList{""} << "input" << "";
        QTest::newRow("folder chosen") << QStringList{"/tmp/pics"} << "folder" << "/tmp/pics";
        QTest::newRow("folder cancelled") << QStringList{} << "folder" << "";
        QTest::newRow("file chosen") << QStringList{"/tmp/paper.txt"} << "file" << "/tmp/paper.txt";
        QTest::newRow("file cancelled") << QStringList{} << "file" << "";
    }
    void answers() {
        QFETCH(QStringList, queued);
        QFETCH(QString, kind);
        QFETCH(QString, result);
        for (const QString& a : queued)
            Dialogs::QueueAnswer(a);
        QString got;
        if (kind == QLatin1String("confirm"))
            got = Dialogs::ConfirmYesNo(QStringLiteral("确认"), QStringLiteral("清空？")) ? QStringLiteral("true")
                                                                                      : QStringLiteral("false");
        else if (kind == QLatin1String("input"))
            got = Dialogs::InputBox(QStringLiteral("输入"), QStringLiteral("试卷名称"), QStringLiteral("默认"));
        else if (kind == QLatin1String("file"))
            got = Dialogs::OpenFileName(QStringLiteral("导入试卷"), QStringLiteral("文本文件 (*.txt)"));
        else
            got = Dialogs::SelectDirectory(QStringLiteral("选择图片文件夹"));
        QCOMPARE(got, result);
        // Each call records exactly one entry, whose kind names the dialog.
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        QCOMPARE(Dialogs::ShownLog().at(0).kind, kind);
        // The answer was taken: a second question gets the empty-queue answer.
        if (kind == QLatin1String("confirm"))
            QVERIFY(!Dialogs::ConfirmYesNo(QString(), QStringLiteral("again")));
    }

    // The file to write is recorded with its suggested name.
    void saveFileChoice() {
        Dialogs::QueueAnswer(QStringLiteral("/tmp/out.txt"));
        QCOMPARE(Dialogs::SaveFileName(QStringLiteral("导出试卷"), QString(), QStringLiteral("卷.txt")),
                 QStringLiteral("/tmp/out.txt"));
        // The queue is empty now, so this save returns "".
        QCOMPARE(Dialogs::SaveFileName(QStringLiteral("导出试卷"), QString(), QStringLiteral("卷.txt")), QString());
        QCOMPARE(Dialogs::ShownLog().size(), 2);
        QCOMPARE(Dialogs::ShownLog().at(0).kind, QStringLiteral("file"));
        // For a save dialog, the record's text holds the suggested file name.
        QCOMPARE(Dialogs::ShownLog().at(0).text, QStringLiteral("卷.txt"));
    }

    void answersKeepTheirOrder() {
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        Dialogs::QueueAnswer(QStringLiteral("no"));
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QCOMPARE(Dialogs::ConfirmYesNo(QString(), QStringLiteral("1")), true);
        QCOMPARE(Dialogs::ConfirmYesNo(QString(), QStringLiteral("2")), false);
        QCOMPARE(Dialogs::ConfirmYesNo(QString(), QStringLiteral("3")), true);
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        // ClearLog empties the queue as well, so the "yes" queued above is never used.
        Dialogs::ClearLog(); // forgets queued answers too
        QCOMPARE(Dialogs::ConfirmYesNo(QString(), QStringLiteral("4")), false);
    }

    // A box shows what a screen can hold of any text: long lines and many lines are
    // cut with "……", short texts stay exactly as given.
    void boxTextFitsAScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // \r\n, \r and \n all become \n.
        QTest::newRow("short, line breaks of any kind") << "甲\r\n乙\r丙\n丁" << "甲\n乙\n丙\n丁";
        // A 10-million-character line shows 500 characters, then "……", then a further line of
        // "……".
        QTest::newRow("a line of 10 MB") << QString(10'000'000, QChar(0x6CD5))
                                         << QString(500, QChar(0x6CD5)) + QStringLiteral("……\n……");
        // Exactly 500 characters is the limit and is not cut.
        QTest::newRow("a line just long enough") << QString(500, QLatin1Char('x')) << QString(500, QLatin1Char('x'));
        // One character over cuts the line at 500 and appends "……" with no extra line.
        QTest::newRow("a line one too long") << QString(501, QLatin1Char('x'))
                                             << QString(500, QLatin1Char('x')) + QStringLiteral("……");
        QStringList many;
        for (int i = 0; i < 100; ++i)
            many << QString::number(i);
        // 100 lines keep the first 40, followed by a line of "……".
        QTest::newRow("a hundred lines") << many.join(QLatin1Char('\n'))
                                         << QStringList(many.mid(0, 40)).join(QLatin1Char('\n')) + QStringLiteral("\n……");
    }
    void boxTextFitsAScreen() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const auto box = Dialogs::NewBox(Dialogs::Icon::Information, QStringLiteral("提示"), text, false);
        QCOMPARE(box->text(), shown);
    }

    // A throwing handler ends its event with the default error box; the program goes on.
    void uncaughtErrorsBecomeErrorBoxes_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("details");
        QTest::newRow("standard error") << "std" << "'abc' is not a valid integer value" << "";
        // The bank's failure in one Chinese sentence, the engine's words in the details.
        QTest::newRow("database error") << "sqlite" << "题库操作没有完成：题库中的数据与本程序预期的不符。"
                                        << "Error executing SQL.\rError [1]: 表不存在";
        QTest::newRow("anything else") << "other" << "未知错误" << "";
    }
    void uncaughtErrorsBecomeErrorBoxes() {
        QFETCH(QString, what);
        QFETCH(QString, message);
        QFETCH(QString, details);
        // The exception handling tested here is done by the application object, so the test needs
        // LawApplication as the instance.
        QVERIFY(qobject_cast<LawApplication*>(QCoreApplication::instance()));
        Thrower t;
        t.what = what;
        QEvent sent(QEvent::User);
        // A sent event whose handler throws returns false and records one box.
        QCOMPARE(QCoreApplication::sendEvent(&t, &sent), false);
        // A posted event that throws inside processEvents records the second box.
        QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        // One box for the sent event and one for the posted event, both with the same text.
        QCOMPARE(Dialogs::ShownLog().size(), 2);
        for (const Dialogs::Shown& shown : Dialogs::ShownLog()) {
            QCOMPARE(shown.kind, QStringLiteral("exception"));
            QCOMPARE(shown.text, message);
            QCOMPARE(shown.details, details);
            QCOMPARE(shown.icon, Dialogs::Icon::Error);
        }
        // The same object still handles its next event.
        t.what.clear();
        QEvent next(QEvent::User);
        QVERIFY(QCoreApplication::sendEvent(&t, &next));
        QVERIFY(t.handledAfter);
    }

    void throwingClickHandler() {
        QPushButton button;
        int clicks = 0;
        // Connects with the button as context; the handler counts its run and then throws.
        QObject::connect(&button, &QPushButton::clicked, &button, [&clicks] {
            ++clicks;
            throw std::runtime_error("boom");
        });
        // The click is made from inside the event loop that QTRY_COMPARE spins, so the throw goes
        // through the application's handling and becomes a box.
        QTimer::singleShot(0, &button, [&button] { button.click(); });
        QTRY_COMPARE(Dialogs::ShownLog().size(), 1);
        // The handler ran once, and the box shows the exception's own text.
        QCOMPARE(clicks, 1);
        QCOMPARE(Dialogs::ShownLog().at(0).text, QStringLiteral("boom"));
    }
};

LAW_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
