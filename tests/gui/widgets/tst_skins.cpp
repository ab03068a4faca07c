// The ten built-in looks: readable text, ten different looks, a style sheet that
// Qt accepts for every kind of control the windows use.
#include "support/TestMain.h"

#include "widgets/SkinLooks.h"
#include "widgets/SkinManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Turns one sRGB channel in 0..1 into linear light. Below 0.04045 it uses the straight segment;
// above it, the 2.4 power curve. For example, 0.5 gives (0.555 / 1.055)^2.4 ≈ 0.214.
double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, from 0 for black to 1 for white, because the three weights add up to 1.
double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// WCAG 2 contrast ratio, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio is symmetric: the lighter colour is always the numerator. The 0.05 on both sides
    // keeps black from dividing by zero. Black on white gives 1.05 / 0.05 = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Builds the failure text, for example "#000000 on #ffffff: 21.00".
QString describe(const QColor& text, const QColor& back) {
    return text.name() + QStringLiteral(" on ") + back.name() + QStringLiteral(": ") +
           QString::number(contrast(text, back), 'f', 2);
}

// Collects the warnings Qt gives while a look is applied and widgets are polished
// (the offscreen platform's own complaints about window features aside).
QStringList& warnings() {
    // A function-local static, so the list outlives a single test. looksApplyCleanly clears it
    // before each use.
    static QStringList list;
    return list;
}
// Holds the handler that collectWarnings replaced, so messages can be passed on and that handler
// can be put back afterwards.
QtMessageHandler previousHandler = nullptr;
// Only warnings and critical messages are kept. Every message is still forwarded, so the normal
// test output is unchanged.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtWarningMsg || type == QtCriticalMsg) &&
        !message.startsWith(QLatin1String("This plugin does not support")))
        warnings() << message;
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

class TestSkins : public QObject {
    Q_OBJECT
private slots:
    // The exact QCOMPARE values rest on the formula: black on white is 1.05 / 0.05 = 21, and any
    // colour on itself is 1.
    void contrastFormula() {
        QCOMPARE(contrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(contrast(Qt::white, Qt::white), 1.0);
        // The familiar threshold colour: #767676 on white is just above 4.5.
        QVERIFY(contrast(QColor("#767676"), Qt::white) > 4.5);
        QVERIFY(contrast(QColor("#777777"), Qt::white) < 4.5);
    }

    // One data row per built-in skin name. Three other tests reuse these rows by calling this
    // function.
    void bodyTextIsReadable_data() {
        QTest::addColumn<QString>("skin");
        for (const QString& name : TSkinManager::SkinNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void bodyTextIsReadable() {
        QFETCH(QString, skin);
        const QPalette p = LookOfSkin(skin).palette;
        // Each entry pairs a background role with the text role painted on it.
        const struct {
            QPalette::ColorRole back, text;
        } roles[] = {
            {QPalette::Window, QPalette::WindowText},         {QPalette::Base, QPalette::Text},
            {QPalette::AlternateBase, QPalette::Text},        {QPalette::Button, QPalette::ButtonText},
            {QPalette::Highlight, QPalette::HighlightedText}, {QPalette::ToolTipBase, QPalette::ToolTipText}};
        // Only the Active and Inactive groups are checked; the Disabled group is not.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            for (const auto& r : roles) {
                const QColor back = p.color(g, r.back);
                const QColor text = p.color(g, r.text);
                // A ratio of 4.5:1 is the level asked of body text. On failure, the message names
                // both colours and the ratio.
                QVERIFY2(contrast(text, back) >= 4.5, qPrintable(describe(text, back)));
            }
        }
    }

    void everyPaintedTextIsReadable_data() { bodyTextIsReadable_data(); }
    void everyPaintedTextIsReadable() {
        QFETCH(QString, skin);
        // The skin's own list of painted text and background colours, each with a description in
        // `what`. At least 20 pairs are expected.
        const QVector<SkinTextPair> pairs = TextPairsOfSkin(skin);
        QVERIFY(pairs.size() >= 20);
        for (const SkinTextPair& pair : pairs) {
            // Both colours must be valid before the ratio is checked, so an unset colour is
            // reported by its description.
            QVERIFY2(pair.text.isValid() && pair.background.isValid(), qPrintable(pair.what));
            QVERIFY2(contrast(pair.text, pair.background) >= 4.5,
                     qPrintable(pair.what + QStringLiteral(" ") + describe(pair.text, pair.background)));
        }
    }

    void looksArePairwiseDistinct() {
        const QStringList names = TSkinManager::SkinNames();
        // Exactly ten looks are expected, which gives 45 pairs in the loops below.
        QCOMPARE(names.size(), 10);
        // Told apart at a glance: at least two of the signature colours differ visibly.
        auto signature = [](const SkinColors& c) {
            return QVector<QColor>{c.window, c.highlight, c.titleTop, c.checkedTop, c.header, c.buttonBottom};
        };
        auto distance = [](const QColor& a, const QColor& b) {
            // Euclidean distance in 0..255 RGB space. A difference of 15 in each channel gives
            // √675 ≈ 26 and counts as different; 13 in each gives √507 ≈ 22.5 and does not.
            return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
        };
        // Each unordered pair of skins is checked once, because j always starts after i.
        for (int i = 0; i < names.size(); ++i) {
            const QVector<QColor> a = signature(ColorsOfSkin(names[i]));
            for (int j = i + 1; j < names.size(); ++j) {
                const QVector<QColor> b = signature(ColorsOfSkin(names[j]));
                const QString which = names[i] + QStringLiteral(" / ") + names[j];
                int different = 0;
                for (int k = 0; k < a.size(); ++k)
                    different += distance(a[k], b[k]) > 24 ? 1 : 0;
                QVERIFY2(different >= 2, qPrintable(which));
                // Besides the colours, the two style sheet texts must differ as strings.
                QVERIFY2(LookOfSkin(names[i]).styleSheet != LookOfSkin(names[j]).styleSheet,
                         qPrintable(which));
            }
        }
    }

    // An unknown name must give the same style sheet and Window colour as the first name in
    // SkinNames.
    void unknownNameGivesTheFirstLook() {
        const SkinLook first = LookOfSkin(TSkinManager::SkinNames().first());
        const SkinLook unknown = LookOfSkin(QStringLiteral("Nope (internal)"));
        QCOMPARE(unknown.styleSheet, first.styleSheet);
        QCOMPARE(unknown.palette.color(QPalette::Window), first.palette.color(QPalette::Window));
    }

    void styleSheetCoversTheControlsAndSparesTheirOwnRules_data() { bodyTextIsReadable_data(); }
    void styleSheetCoversTheControlsAndSparesTheirOwnRules() {
        QFETCH(QString, skin);
        const QString sheet = LookOfSkin(skin).styleSheet;
        // A plain substring search: it shows that the sheet mentions each selector, not that the
        // rule parses.
        for (const char* selector : {"QGroupBox",
                                     "QPushButton",
                                     "QToolButton",
                                     "QToolButton#FrameBarTitle:checked",
                                     "QTreeView",
                                     "QTableView",
                                     "QHeaderView::section",
                                     "QComboBox",
                                     "QCheckBox",
                                     "QRadioButton",
                                     "QLabel",
                                     "QPlainTextEdit",
                                     "QTextEdit",
                                     "QLineEdit",
                                     "QScrollBar",
                                     "QSplitter::handle",
                                     "QToolTip",
                                     "QMenu",
                                     "QMessageBox",
                                     "QDialog"})
            QVERIFY2(sheet.contains(QLatin1String(selector)), selector);
        // The answer sheet and the two memos keep the colours their own rules give them.
        for (const char* name : {"sgShow", "memQuestion", "memAnalysis"})
            QVERIFY2(!sheet.contains(QLatin1String(name)), name);
    }

    // Applying each look to a window holding every kind of control gives no
    // style sheet warning, and the colours really reach the widgets.
    void looksApplyCleanly_data() { bodyTextIsReadable_data(); }
    // The window holds one of each control kind. The handler is installed before the look is
    // applied, so warnings raised by applying, polishing and painting are all collected.
    void looksApplyCleanly() {
        QFETCH(QString, skin);
        QWidget window;
        auto* l = new QVBoxLayout(&window);
        auto* group = new QGroupBox(QStringLiteral("考试科目"), &window);
        auto* gl = new QVBoxLayout(group);
        auto* radio = new QRadioButton(QStringLiteral("全部"), group);
        auto* check = new QCheckBox(QStringLiteral("回答后自动转到下一题"), group);
        gl->addWidget(radio);
        gl->addWidget(check);
        l->addWidget(group);
        auto* push = new QPushButton(QStringLiteral("上一题"), &window);
        auto* title = new QToolButton(&window);
        // The object name and checked state let the "QToolButton#FrameBarTitle:checked" rule match
        // this button.
        title->setObjectName(QStringLiteral("FrameBarTitle"));
        title->setCheckable(true);
        title->setChecked(true);
        title->setText(QStringLiteral("界面风格"));
        auto* label = new QLabel(QStringLiteral("总正确率:"), &window);
        auto* combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("题目字体大小"), QStringLiteral("14 px")});
        auto* edit = new QLineEdit(&window);
        auto* plain = new QPlainTextEdit(&window);
        auto* rich = new QTextEdit(&window);
        auto* tree = new QTreeWidget(&window);
        new QTreeWidgetItem(tree, {QStringLiteral("01.清新绿意")});
        auto* table = new QTableWidget(3, 3, &window);
        auto* splitter = new QSplitter(&window);
        splitter->addWidget(new QWidget(splitter));
        splitter->addWidget(new QWidget(splitter));
        // The menu is a child of the window but not in its layout; it is only shown as a popup
        // further down.
        auto* menu = new QMenu(&window);
        menu->addAction(QStringLiteral("复制"));
        for (QWidget* w : std::initializer_list<QWidget*>{push, title, label, combo, edit, plain, rich, tree,
                                                          table, splitter})
            l->addWidget(w);

        // Warnings left over from an earlier skin row would otherwise fail this row.
        warnings().clear();
        previousHandler = qInstallMessageHandler(collectWarnings);
        TSkinManager manager;
        // The look reaches the whole application, as the QApplication::palette check below relies
        // on.
        manager.SetSkinName(skin);
        window.resize(500, 900);
        window.show();
        QMessageBox box(QMessageBox::Question, QStringLiteral("确认"), QStringLiteral("真的要清空吗？"),
                        QMessageBox::Yes | QMessageBox::No);
        box.show();
        menu->popup(QPoint(10, 10));
        // Lets the polishing and painting of the window, box and menu happen while collectWarnings
        // is still installed.
        QCoreApplication::processEvents();
        const QImage shot = window.grab().toImage();
        // The previous handler is restored before any QVERIFY, because a failing check returns
        // early and would otherwise leave collectWarnings installed for later tests.
        qInstallMessageHandler(previousHandler);
        menu->hide();
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join(QLatin1Char('\n'))));

        const SkinColors c = ColorsOfSkin(skin);
        // The Window colour must reach the application palette, a shown window and a separate
        // message box alike.
        QCOMPARE(QApplication::palette().color(QPalette::Window), c.window);
        QCOMPARE(window.palette().color(QPalette::Window), c.window);
        QCOMPARE(box.palette().color(QPalette::Window), c.window);
        // The open page's title is painted in its own colours.
        const QImage titleShot = title->grab().toImage();
        // Samples the middle of the title near its top edge. Lightness and hue may each differ by
        // up to 24. For grey colours, hslHue is -1 on both sides, so the hue test passes.
        const QColor titleMiddle = titleShot.pixelColor(titleShot.width() / 2, 3);
        QVERIFY2(qAbs(titleMiddle.lightness() - c.checkedTop.lightness()) <= 24 &&
                     qAbs(titleMiddle.hslHue() - c.checkedTop.hslHue()) <= 24,
                 qPrintable(titleMiddle.name() + QStringLiteral(" vs ") + c.checkedTop.name()));
        // The window ground itself (between the controls) is the window colour.
        QCOMPARE(shot.pixelColor(2, 2), c.window);
        // Edit fields take the field colour.
        const QImage editShot = edit->grab().toImage();
        // The centre of the line edit must be exactly the base colour, with no tolerance.
        QCOMPARE(editShot.pixelColor(editShot.width() / 2, editShot.height() / 2), c.base);
    }

    // Radio buttons, check boxes and the combo box's arrow are seen in every skin: the
    // empty indicator stands out from the ground it sits on, and a checked one shows
    // its mark inside. Checked on the window ground and on the answer panel.
    void indicatorsAreReadable_data() {
        // Two rows per skin, 20 in all: one on the window ground and one inside a group named like
        // the answer panel.
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("onPanel");
        for (const QString& name : TSkinManager::SkinNames()) {
            QTest::newRow(qPrintable(name)) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", answer panel"))) << name << true;
        }
    }
    void indicatorsAreReadable() {
        QFETCH(QString, skin);
        QFETCH(bool, onPanel);
        TSkinManager manager;
        manager.SetSkinName(skin);
        const SkinColors c = ColorsOfSkin(skin);
        // The colour the indicators are measured against: c.card inside the answer panel, c.window
        // otherwise.
        const QColor ground = onPanel ? c.card : c.window;

        QWidget window;
        auto* l = new QVBoxLayout(&window);
        auto* group = new QGroupBox(QStringLiteral("考试科目"), &window);
        if (onPanel)
            group->setObjectName(QStringLiteral("gbAnswer"));
        auto* gl = new QVBoxLayout(group);
        auto* radio = new QRadioButton(QStringLiteral("全部"), group);
        auto* check = new QCheckBox(QStringLiteral("回答后自动转到下一题"), group);
        auto* combo = new QComboBox(group);
        combo->addItems({QStringLiteral("14 px"), QStringLiteral("16 px")});
        for (QWidget* w : std::initializer_list<QWidget*>{radio, check, combo})
            gl->addWidget(w);
        l->addWidget(group);
        window.show();
        // Waits until the window is exposed, so the grabs below show the styled widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Pixels of the rectangle that stand out from the background at 3:1, the
        // contrast asked of graphical objects.
        auto visible = [](const QImage& image, const QRect& rect, const QColor& back) {
            // Counts the pixels in the rectangle, inclusive of both edges, that reach 3:1 against
            // the background. A 10×10 rectangle counts at most 100.
            int n = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (contrast(image.pixelColor(x, y), back) >= 3.0)
                        ++n;
            return n;
        };
        const struct {
            QAbstractButton* button;
            QStyle::SubElement element;
        } buttons[] = {{radio, QStyle::SE_RadioButtonIndicator}, {check, QStyle::SE_CheckBoxIndicator}};
        for (const auto& b : buttons) {
            const QString what = QLatin1String(b.button->metaObject()->className());
            QStyleOptionButton option;
            // Copies the button's state, rectangle and palette into the option, so the style
            // computes the indicator rectangle the button actually uses.
            option.initFrom(b.button);
            // In the group's coordinates: the ground is painted by the group, not the button.
            const QRect box = b.button->style()
                                  ->subElementRect(b.element, &option, b.button)
                                  .translated(b.button->mapTo(group, QPoint()));
            // At least 10×10, so that insetting by a quarter on each side still leaves an inner
            // area to sample.
            QVERIFY2(box.width() >= 10 && box.height() >= 10, qPrintable(what));
            b.button->setChecked(false);
            const QImage off = group->grab().toImage();
            b.button->setChecked(true);
            const QImage on = group->grab().toImage();
            // Just right of the indicator, before the text: the ground the colours assume.
            QCOMPARE(off.pixelColor(box.right() + 3, box.center().y()), ground);
            const int frame = visible(off, box, ground);
            // The frame needs at least twice the box width in visible pixels. For a 13-pixel box
            // that is 26, about two full edges.
            QVERIFY2(frame >= box.width() * 2, qPrintable(what + QStringLiteral(" frame: %1 pixels").arg(frame)));
            // A quarter is cut from each side. A 16×16 box at the origin spans 0..15, so the inner
            // area is 4..11, which is 8×8.
            const QRect inner = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
            const int markOff = visible(off, inner, ground);
            const int markOn = visible(on, inner, ground);
            // Checking must add at least inner.width() + inner.height() / 2 visible pixels. For an
            // 8×8 inner area that is 12 more than unchecked.
            QVERIFY2(markOn >= markOff + inner.width() + inner.height() / 2,
                     qPrintable(what + QStringLiteral(" mark: %1 pixels, %2 unchecked").arg(markOn).arg(markOff)));
        }

        QStyleOptionComboBox option;
        option.initFrom(combo);
        // The arrow rectangle is asked for as for a non-editable box with every sub-control
        // present.
        option.editable = false;
        option.subControls = QStyle::SC_All;
        const QRect arrow =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
        const QImage shot = combo->grab().toImage();
        // The arrow is measured against c.base, the field colour, with its rectangle trimmed by 1
        // on the left and 2 on the other sides.
        const int arrowPixels = visible(shot, arrow.adjusted(1, 2, -2, -2), c.base);
        QVERIFY2(arrowPixels >= 8, qPrintable(QStringLiteral("combo arrow: %1 pixels").arg(arrowPixels)));
    }
};

LAW_TEST_MAIN(TestSkins)
#include "tst_skins.moc"
