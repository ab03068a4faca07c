// Choosing the picture folder and importing the pictures named in the bank.
#include "support/TestBank.h"
#include "support/FormsFixture.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "authoring/CollectDataFrm.h"
#include "widgets/Dialogs.h"
#include "bank/BankTransaction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {
// Creates the parent folders first, so names below the picture folder such as "2004/case.jpg" can
// be written, and truncates, so writing a name again replaces the earlier bytes;
// secondRunReloadsWithoutNewRows depends on that when it rewrites p.jpg with a larger picture.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

// Every test gets a new bank, a new window, a new picture folder and a new paper from init, and
// loses them in cleanup, so no rows or files carry over from one test to the next.
class TestCollectPictures : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBank> bank;
    std::unique_ptr<TFrmCollectData> w;
    // Lies inside the bank's own folder, so outside.jpg written one level up is just outside it,
    // which the parent-folder and absolute-path cases of importSkips need.
    QString folder; // the picture folder, inside the test's own folder
    // The id returned by addPaper; every question the tests add belongs to this paper.
    int paper = 0;

    // The answer must be queued before the click: the click consumes it as the folder chosen in
    // the dialog, and a click with nothing queued counts as a cancel.
    void chooseFolder() {
        Dialogs::QueueAnswer(folder);
        control<QPushButton>(w, "btnPicFolder")->click();
    }
    // Orders by id descending so that, when a name has several rows, the newest row's bytes are
    // the ones read; the name is placed between single quotes in the query.
    QByteArray stored(const QString& name) const {
        QByteArray out;
        // Hex keeps the bytes intact through the text reader.
        const QString hex = bank->text(QStringLiteral("select hex(Pic) from tb_Pic where PicName = '") +
                                       name + QStringLiteral("' order by id desc"));
        return QByteArray::fromHex(hex.toLatin1());
    }
    // The default condition "1" is true for every row, so rows() counts the whole table, e.g. 3
    // after importsEveryNamedPicture.
    qint64 rows(const QString& where = QStringLiteral("1")) const {
        return bank->number(QStringLiteral("select count(*) from tb_Pic where ") + where);
    }

private slots:
    void init() {
        bank = std::make_unique<TestBank>();
        w = std::make_unique<TFrmCollectData>();
        // The folder name is non-ASCII, so every import here also reads files from a path outside
        // plain ASCII.
        folder = QDir(bank->dir()).filePath(QStringLiteral("图片"));
        QDir().mkpath(folder);
        paper = bank->addPaper(1, QStringLiteral("2004综合法律知识真题"));
    }
    // The window is released before the bank, the reverse of the order init creates them in.
    void cleanup() {
        w.reset();
        bank.reset();
    }

    // The label starts with its prompt, shows the chosen folder with a trailing '/' once chosen,
    // and keeps that text when the second dialog is cancelled.
    void chooseAndCancelTheFolder() {
        QCOMPARE(control<QLabel>(w, "lblPicFolder")->text(), QStringLiteral("选择图片目录"));
        chooseFolder();
        QCOMPARE(Dialogs::ShownLog().last().caption, QStringLiteral("请选择图片文件夹"));
        QCOMPARE(control<QLabel>(w, "lblPicFolder")->text(), folder + QLatin1Char('/'));
        control<QPushButton>(w, "btnPicFolder")->click(); // no answer queued: cancelled
        QCOMPARE(control<QLabel>(w, "lblPicFolder")->text(), folder + QLatin1Char('/'));
    }

    // Six sources are added but only s.jpg, m.jpg and c.jpg count: the case item and the two
    // questions without a usable name add nothing, so the message, the label and the row count all
    // read 3.
    void importsEveryNamedPicture() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("单选"), {"a", "b"}, "A", "1",
                          0, QStringLiteral("s.jpg"));
        bank->addQuestion(QStringLiteral("tb_Multi2"), paper, QStringLiteral("多选"), {"a", "b"}, "AB", "2",
                          0, QStringLiteral("m.jpg"));
        bank->addCaseTopic(4, QStringLiteral("案例"), QStringLiteral("c.jpg"));
        // Names are not gathered from case questions, nor from empty or missing names.
        bank->addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("案例题"), {"a"}, "A", "2", 1,
                          QStringLiteral("item.jpg"));
        bank->addQuestion(QStringLiteral("tb_Single3"), paper, QStringLiteral("无图"), {"a"}, "A");
        const int noName =
            bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("无图"), {"a"}, "A");
        // Sets this question's name to null, so a missing name is covered as well as the question
        // added without one just above.
        bank->exec(QStringLiteral("update tb_Multi1 set PicName = null where id = ") +
                   QString::number(noName));
        // Three different sizes give three different byte arrays, so a picture stored under the
        // wrong name would fail its comparison.
        const QByteArray s = TestBank::jpeg(20, 10), m = TestBank::jpeg(30, 12), c = TestBank::jpeg(8, 8);
        writeFile(folder + QStringLiteral("/s.jpg"), s);
        writeFile(folder + QStringLiteral("/m.jpg"), m);
        writeFile(folder + QStringLiteral("/c.jpg"), c);

        chooseFolder();
        control<QPushButton>(w, "btnImportPic")->click();
        // With nothing skipped, converted or kept, the message is the count line alone.
        QCOMPARE(ShownTexts(QStringLiteral("message")), QStringList{QStringLiteral("成功导入图片数量:3")});
        QVERIFY(ShownTexts(QStringLiteral("exception")).isEmpty());
        QCOMPARE(control<QLabel>(w, "lblMsg")->text(), QStringLiteral("3"));
        QCOMPARE(rows(), qint64(3));
        QCOMPARE(stored(QStringLiteral("s.jpg")), s);
        QCOMPARE(stored(QStringLiteral("m.jpg")), m);
        QCOMPARE(stored(QStringLiteral("c.jpg")), c);
    }

    // The practice window shows JPEG pictures: other formats are converted and
    // named; a picture the bank holds and the folder lacks is listed as kept.
    void importConvertsAndKeeps_data() {
        QTest::addColumn<QString>(
            "format"); // how the file is written; "bank" for no file but a stored picture
        QTest::addColumn<QString>("reported"); // what the message says after the count line
        QTest::addColumn<int>("count");
        // The count is how many pictures the message reports as imported; the unreadable file and
        // the kept bank picture both report 0.
        QTest::newRow("JPEG as it is") << QStringLiteral("JPEG") << QString() << 1;
        QTest::newRow("PNG with transparency")
            << QStringLiteral("PNG")
            << QStringLiteral("其中转换为 JPEG 的 1 个：\r\"p.jpg\"：PNG 已转换为 JPEG") << 1;
        QTest::newRow("BMP") << QStringLiteral("BMP")
                             << QStringLiteral("其中转换为 JPEG 的 1 个：\r\"p.jpg\"：BMP 已转换为 JPEG")
                             << 1;
        QTest::newRow("no picture at all")
            << QStringLiteral("text") << QStringLiteral("跳过 1 个：\r\"p.jpg\"：不是能读出的图片") << 0;
        QTest::newRow("in the bank, not in the folder")
            << QStringLiteral("bank")
            << QStringLiteral("题库中已有、图片目录中没有的 1 个（保留题库中的图片）：\r\"p.jpg\"") << 0;
    }
    void importConvertsAndKeeps() {
        QFETCH(QString, format);
        QFETCH(QString, reported);
        QFETCH(int, count);
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("一"), {"a", "b"}, "A", "1", 0,
                          QStringLiteral("p.jpg"));
        // Fully transparent ARGB pixels; the PNG case later checks they come back near white once
        // converted to JPEG.
        QImage image(16, 8, QImage::Format_ARGB32);
        image.fill(Qt::transparent); // a JPEG of it must be white, not black
        QByteArray bytes;
        if (format == QLatin1String("text")) {
            bytes = "not a picture";
        } else if (format == QLatin1String("bank")) {
            // Puts a row with four bytes directly in the bank; bytes stays empty, so the folder
            // gets no p.jpg and the import must keep this picture.
            bank->exec(QStringLiteral("insert into tb_Pic (PicName, Pic) values ('p.jpg', x'FFD8FF00')"));
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&buffer, format.toLatin1().constData()));
        }
        // Skipped only in the "bank" case, the one case whose bytes stay empty.
        if (!bytes.isEmpty())
            writeFile(folder + QStringLiteral("/p.jpg"), bytes);
        chooseFolder();
        control<QPushButton>(w, "btnImportPic")->click();
        const QStringList said = ShownTexts(QStringLiteral("message"));
        QCOMPARE(said.size(), 1);
        const QString first = QStringLiteral("成功导入图片数量:%1").arg(count);
        // Without a reported text the message must be exactly the count line; with one it must
        // start with the count line, a '\r' and that text, and may go on after it.
        if (reported.isEmpty())
            QCOMPARE(said[0], first);
        else
            QVERIFY2(said[0].startsWith(first + QLatin1Char('\r') + reported), qPrintable(said[0]));
        // The name is stored in one row whatever happens to the file, whether it is imported,
        // skipped or kept.
        QCOMPARE(rows(), qint64(1));
        const QByteArray kept = stored(QStringLiteral("p.jpg"));
        if (format == QLatin1String("bank")) {
            QCOMPARE(kept, QByteArray::fromHex("FFD8FF00"));
        } else if (count == 0) {
            QVERIFY(kept.isEmpty());
        } else {
            // QBuffer takes a non-const pointer; the reader only reads from it, and kept is not
            // changed.
            QBuffer buffer(const_cast<QByteArray*>(&kept));
            QImageReader reader(&buffer);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            const QImage back = reader.read();
            QCOMPARE(back.size(), image.size());
            // A gray level above 240 at pixel (3, 3) means the transparent area came out near
            // white.
            if (format == QLatin1String("PNG")) // its transparency lies on white
                QVERIFY(qGray(back.pixel(3, 3)) > 240);
        }
    }

    // Two questions and a case topic share p.jpg, yet one row is stored; the second import rereads
    // the rewritten file into that same row, and each click reports one picture.
    void secondRunReloadsWithoutNewRows() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("一"), {"a"}, "A", "1", 0,
                          QStringLiteral("p.jpg"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("二"), {"a"}, "A", "1", 0,
                          QStringLiteral("p.jpg"));
        bank->addCaseTopic(1, QStringLiteral("案例"), QStringLiteral("p.jpg"));
        writeFile(folder + QStringLiteral("/p.jpg"), TestBank::jpeg(10, 10));
        chooseFolder();
        control<QPushButton>(w, "btnImportPic")->click();
        QCOMPARE(rows(), qint64(1)); // one row per picture name

        const QByteArray changed = TestBank::jpeg(40, 20);
        writeFile(folder + QStringLiteral("/p.jpg"), changed);
        control<QPushButton>(w, "btnImportPic")->click();
        QCOMPARE(rows(), qint64(1));
        QCOMPARE(stored(QStringLiteral("p.jpg")), changed);
        QCOMPARE(ShownTexts(QStringLiteral("message")),
                 (QStringList{QStringLiteral("成功导入图片数量:1"), QStringLiteral("成功导入图片数量:1")}));
    }

    // Both existing rows for old.jpg get the file's bytes, so no row stays empty and the message
    // counts 2, one per row rather than one per name.
    void rowsOfEarlierRunsStay() {
        // A bank filled before may hold a name twice: both rows are loaded, none removed.
        bank->exec(QStringLiteral("insert into tb_Pic (PicName) values ('old.jpg')"));
        bank->exec(QStringLiteral("insert into tb_Pic (PicName) values ('old.jpg')"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("一"), {"a"}, "A", "1", 0,
                          QStringLiteral("old.jpg"));
        writeFile(folder + QStringLiteral("/old.jpg"), TestBank::jpeg(5, 5));
        chooseFolder();
        control<QPushButton>(w, "btnImportPic")->click();
        QCOMPARE(rows(), qint64(2));
        QCOMPARE(rows(QStringLiteral("Pic is null")), qint64(0));
        QCOMPARE(ShownTexts(QStringLiteral("message")), QStringList{QStringLiteral("成功导入图片数量:2")});
    }

    // A name holding a subfolder is looked up below the picture folder and stored under the same
    // name, slash included.
    void nameBelowTheFolder() {
        bank->addCaseTopic(2, QStringLiteral("案例"), QStringLiteral("2004/case.jpg"));
        const QByteArray bytes = TestBank::jpeg(12, 9);
        writeFile(folder + QStringLiteral("/2004/case.jpg"), bytes);
        chooseFolder();
        control<QPushButton>(w, "btnImportPic")->click();
        QCOMPARE(stored(QStringLiteral("2004/case.jpg")), bytes);
        QCOMPARE(ShownTexts(QStringLiteral("message")), QStringList{QStringLiteral("成功导入图片数量:1")});
    }

    // A refused or missing name is skipped and named; the pictures before and
    // after it are loaded all the same.
    void importSkips_data() {
        QTest::addColumn<QString>("badName"); // the second picture
        // True in every row, so the folder is always chosen before the import here.
        QTest::addColumn<bool>("chooseFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << QStringLiteral("missing.jpg") << true
                                      << QStringLiteral("图片目录中没有这个文件");
        // These two files exist: without the check they would be read.
        QTest::newRow("parent folder") << QStringLiteral("../outside.jpg") << true
                                       << QStringLiteral("名称指向图片目录之外，已拒绝");
        // "ABSOLUTE" is replaced in importSkips by the full path of outside.jpg before any
        // question is added.
        QTest::newRow("absolute path") << QStringLiteral("ABSOLUTE") << true
                                       << QStringLiteral("名称指向图片目录之外，已拒绝");
        QTest::newRow("a folder, not a file") << QStringLiteral("sub") << true
                                              << QStringLiteral("文件无法打开");
    }
    void importSkips() {
        QFETCH(QString, badName);
        QFETCH(bool, chooseFolder);
        QFETCH(QString, reason);
        // Written in the bank folder, one level above the picture folder, so "../outside.jpg" and
        // the absolute path both name a file that really exists.
        const QString outside = QDir(bank->dir()).filePath(QStringLiteral("outside.jpg"));
        writeFile(outside, TestBank::jpeg(6, 6));
        // Makes "sub" name an existing folder, so the skip comes from opening it rather than from
        // the name being absent.
        QDir().mkpath(folder + QStringLiteral("/sub"));
        if (badName == QLatin1String("ABSOLUTE"))
            badName = outside;
        // "/" and "." sort before letters: the refused name comes before "z.jpg".
        writeFile(folder + QStringLiteral("/+1.jpg"), TestBank::jpeg(7, 7));
        writeFile(folder + QStringLiteral("/z.jpg"), TestBank::jpeg(9, 9));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("一"), {"a"}, "A", "1", 0,
                          QStringLiteral("+1.jpg"));
        bank->addQuestion(QStringLiteral("tb_Single2"), paper, QStringLiteral("二"), {"a"}, "A", "1", 0, badName);
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("三"), {"a"}, "A", "1", 0,
                          QStringLiteral("z.jpg"));
        if (chooseFolder)
            this->chooseFolder();
        control<QPushButton>(w, "btnImportPic")->click();

        QVERIFY(ShownTexts(QStringLiteral("exception")).isEmpty());
        const QStringList said = ShownTexts(QStringLiteral("message"));
        QCOMPARE(said.size(), 1);
        // The message names the skipped picture in double quotes followed by its reason; e.g. for
        // "missing.jpg" the text after the count line is "跳过 1 个：" then
        // "\"missing.jpg\"：图片目录中没有这个文件".
        QVERIFY2(said[0].startsWith(QStringLiteral("成功导入图片数量:2\r跳过 1 个：\r\"") + badName +
                                    QStringLiteral("\"：") + reason),
                 qPrintable(said[0]));
        // Three rows in all: +1.jpg and z.jpg with pictures, and the refused or missing name with
        // none.
        QCOMPARE(rows(), qint64(3));
        QCOMPARE(rows(QStringLiteral("Pic is not null")), qint64(2));
        QCOMPARE(rows(QStringLiteral("PicName = '") + badName + QStringLiteral("' and Pic is null")), qint64(1));
        QCOMPARE(stored(QStringLiteral("z.jpg")), TestBank::jpeg(9, 9));
    }

    // With no folder chosen, every gathered name is reported missing, yet both names still get
    // rows.
    void noFolderChosenSkipsEveryName() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("一"), {"a"}, "A", "1", 0,
                          QStringLiteral("a.jpg"));
        bank->addCaseTopic(1, QStringLiteral("案例"), QStringLiteral("b.jpg"));
        control<QPushButton>(w, "btnImportPic")->click();
        QCOMPARE(ShownTexts(QStringLiteral("message")),
                 QStringList{QStringLiteral("成功导入图片数量:0\r跳过 2 个：\r\"a.jpg\"：图片目录中没有这个文件\r"
                                            "\"b.jpg\"：图片目录中没有这个文件")});
        QCOMPARE(rows(), qint64(2)); // the names are gathered all the same
    }

    void lockedBankImportsNothing() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("一"), {"a"}, "A", "1", 0,
                          QStringLiteral("a.jpg"));
        writeFile(folder + QStringLiteral("/a.jpg"), TestBank::jpeg(5, 5));
        chooseFolder();
        {
            // Lives only for the inner block, so the bank is held by this second transaction for
            // the whole click and is let go before the checks below.
            BankTransaction other(bank->bankPath(), 0); // a second writer holds the bank
            control<QPushButton>(w, "btnImportPic")->click();
        }
        const QVector<Dialogs::Shown>& log = Dialogs::ShownLog();
        // The failure is shown in a box with a non-empty details part, and no row is added, not
        // even the name.
        QCOMPARE(log.last().kind, QStringLiteral("box"));
        QCOMPARE(log.last().text, QStringLiteral("没有导入任何图片：题库文件正被其他程序占用"));
        QVERIFY(!log.last().details.isEmpty());
        QCOMPARE(rows(), qint64(0));
    }
};

LAW_TEST_MAIN(TestCollectPictures)
#include "tst_collectpictures.moc"
