// Filling a combo box and a tree view from the bank, and their failure box.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/Questions.h"
#include "bank/SqliteHelper.h"
#include "widgets/ImageList.h"
#include "widgets/SqliteWidgets.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <memory>

namespace {
// Item texts in index order.
QStringList comboItems(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// Column 0 of top-level items only; children are not visited.
QStringList treeItems(const QTreeWidget& tree) {
    QStringList items;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        items << tree.topLevelItem(i)->text(0);
    return items;
}

// A plain 20×20 square icon. Each shared image gets a different hue, so pixmap comparisons can
// tell the images apart.
QIcon solid(const QColor& color) {
    QPixmap p(20, 20);
    p.fill(color);
    return QIcon(p);
}

// The prefix of every failure box text; the query's own message follows it directly.
const QString kFailureKind = QStringLiteral("异常类名：ESqliteException\r异常信息：");

// The rows of a query, key and text columns by name, as a reader of the bank would
// give them (a column that is not there fails while reading).
QVector<ComboItem> comboRows(const QString& sql, const QString& keyColumn) {
    // All rows are read into a vector before returning. A missing key column makes FieldAsString
    // fail during the read, before any item reaches the box.
    auto table = QueryTable(sql);
    QVector<ComboItem> items;
    for (; !table->Eof(); table->Next())
        items.push_back({table->FieldAsString(keyColumn), table->FieldAsString(QStringLiteral("Title"))});
    return items;
}
} // namespace

class TestSqliteWidgets : public QObject {
    Q_OBJECT
private slots:
    // Hues run 0, 15, … 315, so all 22 shared images differ. Indexes 10 and 11 are hues 150 and
    // 165.
    void initTestCase() {
        QVector<QIcon> icons(22);
        for (int i = 0; i < icons.size(); ++i)
            icons[i] = solid(QColor::fromHsv(i * 15, 200, 200));
        SetSharedImageList(icons);
    }
    // Each test gets a new bank holding three papers of subject 1; the second is added with 0 as
    // its last argument. cleanup drops the bank after the test.
    void init() {
        bank = std::make_unique<TestBank>();
        bank->addPaper(1, QStringLiteral("2004综合法律知识真题"), 1);
        bank->addPaper(1, QStringLiteral("2005综合法律知识模拟"), 0);
        bank->addPaper(1, QStringLiteral("2006综合法律知识真题"), 1);
    }
    void cleanup() { bank.reset(); }

    // The paper list of a subject, as the collection window fills its paper box.
    void comboBox_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        // Each item shows as key, a dot and the title. The paper added with 0 comes last, after
        // the two added with 1.
        QTest::newRow("rows") << 1
                              << QStringList{"1.2004综合法律知识真题", "3.2006综合法律知识真题", "2.2005综合法律知识模拟"}
                              << 0;
        // With no rows, the old items are gone and the current index is -1.
        QTest::newRow("no rows") << 2 << QStringList{} << -1;
    }
    void comboBox() {
        QFETCH(int, subject);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        QComboBox box;
        box.addItems({QStringLiteral("old 1"), QStringLiteral("old 2")});
        box.setCurrentIndex(1);
        const auto read = [subject] {
            QVector<ComboItem> rows;
            for (const PaperRow& paper : Papers::list(Subject(subject)))
                rows.push_back({QString::number(paper.id), paper.title});
            return rows;
        };
        // FillComboBox returns the number of items it added.
        QCOMPARE(FillComboBox(&box, read), int(items.size()));
        QCOMPARE(comboItems(box), items);
        QCOMPARE(box.currentIndex(), current);
        // For an empty list, items.value(0) gives an empty string, matching the empty current
        // text.
        QCOMPARE(box.currentText(), items.value(0));
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // A failing query, or a failure while reading its rows, leaves the box as it
    // was: the rows are read before the box is touched.
    void comboBoxFailure_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QStringList>("itemsAfter");
        QTest::addColumn<QString>("message");
        // This failure arises in QueryTable, before any row is read.
        QTest::newRow("missing table") << "select id, Title from tb_Paper9" << "id" << QStringList{"old"}
                                       << "Error executing SQL.\rError [1]: SQL error or missing database.\r"
                                          "\"select id, Title from tb_Paper9\": no such table: tb_Paper9";
        // This failure arises in FieldAsString, after the query has succeeded.
        QTest::newRow("missing column") << "select id, Title from tb_Paper1" << "PaperID" << QStringList{"old"}
                                        << "Field not found in dataset: PaperID";
    }
    void comboBoxFailure() {
        QFETCH(QString, sql);
        QFETCH(QString, keyColumn);
        QFETCH(QStringList, itemsAfter);
        QFETCH(QString, message);
        QComboBox box;
        box.addItem(QStringLiteral("old"));
        // On failure the fill returns 0, the single "old" item stays, and exactly one message box
        // is logged.
        QCOMPARE(FillComboBox(&box, [&] { return comboRows(sql, keyColumn); }), 0);
        QCOMPARE(comboItems(box), itemsAfter);
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        QCOMPARE(Dialogs::ShownLog().at(0).kind, QStringLiteral("message"));
        QCOMPARE(Dialogs::ShownLog().at(0).text, kFailureKind + message);
    }

    // The titles of a subject page.
    void treeView_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<QStringList>("newItems");
        QTest::newRow("rows") << 1 << QStringList{"2004综合法律知识真题", "2006综合法律知识真题", "2005综合法律知识模拟"};
        QTest::newRow("no rows") << 3 << QStringList{};
    }
    void treeView() {
        QFETCH(int, subject);
        QFETCH(QStringList, newItems);
        QTreeWidget tree;
        // The fill appends without clearing, so this earlier item must still come first.
        auto* old = new QTreeWidgetItem(&tree, {QStringLiteral("已有")});
        old->setIcon(0, SharedImage(3));
        // No item is current before the fill, and the check below shows the fill does not select
        // one.
        tree.setCurrentItem(nullptr);
        QCOMPARE(FillTreeView(&tree, [subject] { return Papers::shownTitles(Subject(subject)); }, 10, 11),
                 int(newItems.size()));
        QCOMPARE(treeItems(tree), QStringList{"已有"} + newItems);
        QVERIFY(!tree.currentItem());
        const QImage normal = SharedImage(10).pixmap(20, 20).toImage();
        const QImage selected = SharedImage(11).pixmap(20, 20).toImage();
        // The earlier item is included: every top-level item must end with image indexes 10 and
        // 11, and its Normal and Selected icons must match those shared images.
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = tree.topLevelItem(i);
            QCOMPARE(item->data(0, kImageIndexRole).toInt(), 10);
            QCOMPARE(item->data(0, kSelectedIndexRole).toInt(), 11);
            QCOMPARE(item->icon(0).pixmap(20, 20, QIcon::Normal).toImage(), normal);
            QCOMPARE(item->icon(0).pixmap(20, 20, QIcon::Selected).toImage(), selected);
        }
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    void treeViewFailure() {
        QTreeWidget tree;
        new QTreeWidgetItem(&tree, {QStringLiteral("已有")});
        // QueryTable fails on the syntax error, so the "never" list is not returned.
        const auto read = [] {
            QueryTable(QStringLiteral("select Title from tb_Paper1 where"));
            return QStringList{QStringLiteral("never")};
        };
        // The fill returns 0, and the tree keeps only its earlier item.
        QCOMPARE(FillTreeView(&tree, read, 10, 11), 0);
        QCOMPARE(treeItems(tree), QStringList{"已有"});
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        QCOMPARE(Dialogs::ShownLog().at(0).text,
                 kFailureKind + QStringLiteral("Error executing SQL.\rError [1]: SQL error or missing database.\r"
                                               "\"select Title from tb_Paper1 where\": near \"where\": syntax error"));
    }

private:
    // Recreated in init and dropped in cleanup, so no test sees another's bank.
    std::unique_ptr<TestBank> bank;
};

LAW_TEST_MAIN(TestSqliteWidgets)
#include "tst_sqlitewidgets.moc"
