/*
 * Turns the built-in skin table into a palette and a style sheet for a named skin. Each entry is a
 * whitespace-separated list of key=value pairs, which parseSkin reads into a SkinColors, stopping
 * the program on any unknown, malformed or missing colour key. ColorsOfSkin parses the whole table
 * once and picks an entry by the name's position in TSkinManager::SkinNames, falling back to the
 * first. LookOfSkin builds the QPalette and fills the style template's @name@ marks from those
 * colours, and TextPairsOfSkin lists each text colour with the background it is painted on.
 */
#include "widgets/SkinLooks.h"

#include "widgets/SkinManager.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// One skin per entry, in the order of TSkinManager::SkinNames(). Every colour of
// SkinColors must be given; the pairs that carry text are kept at a contrast of
// at least 4.5:1.
const char* const kSkinTable[] = {
    // TheFrog: fresh spring green.
    "window=#e6f2dc windowText=#1e3314 base=#ffffff alternateBase=#f1f8ec text=#172a0f "
    "buttonTop=#f7fcf3 buttonBottom=#cde6b9 buttonText=#1e3314 hoverTop=#ffffff hoverBottom=#dcf0cc "
    "pressed=#b5d99b highlight=#3a7d1f highlightedText=#ffffff header=#cfe7bc headerText=#1e3314 "
    "titleTop=#d9efc8 titleBottom=#b4db96 titleText=#1e3314 titleHoverTop=#e8f6dc titleHoverBottom=#c4e4ab "
    "checkedTop=#367a1c checkedBottom=#2d6b15 checkedText=#ffffff groupTitle=#2d6b15 "
    "toolTipBase=#fbfff5 toolTipText=#1e3314 card=#f4faef cardText=#1e3314 accent=#3a7d1f "
    "border=#78ad57 grid=#c6dfb3 groove=#e1eed7 handle=#9cc983 splitter=#b4db96 "
    "disabledText=#7b8f70 disabledButton=#e3eedb radius=4 glass=0",
    // Garnet: deep garnet red on a rosy ground.
    "window=#f5e8ea windowText=#2e0f15 base=#ffffff alternateBase=#fbf1f2 text=#2a0d12 "
    "buttonTop=#fdf3f4 buttonBottom=#e6bfc5 buttonText=#3a0d16 hoverTop=#fff8f9 hoverBottom=#f0d2d7 "
    "pressed=#d9a5ad highlight=#8e1b2b highlightedText=#ffffff header=#e9c6cb headerText=#3a0d16 "
    "titleTop=#f2d6da titleBottom=#dfaab2 titleText=#3a0d16 titleHoverTop=#f8e4e7 titleHoverBottom=#e8bcc3 "
    "checkedTop=#9b2335 checkedBottom=#6e1221 checkedText=#ffffff groupTitle=#7a1626 "
    "toolTipBase=#fff5f6 toolTipText=#2e0f15 card=#fdf5f6 cardText=#2e0f15 accent=#8e1b2b "
    "border=#a5505e grid=#e5c3c8 groove=#f0dde0 handle=#c27c87 splitter=#dfaab2 "
    "disabledText=#937176 disabledButton=#f1e1e3 radius=3 glass=0",
    // Wood: warm wood tones, dark walnut page titles.
    "window=#ead9bd windowText=#2f1e0c base=#fffaf0 alternateBase=#f7eddb text=#2f1e0c "
    "buttonTop=#f3e3c4 buttonBottom=#d2ad78 buttonText=#2f1e0c hoverTop=#f8ecd6 hoverBottom=#ddbd8e "
    "pressed=#c49a60 highlight=#7b4a1d highlightedText=#fff8ec header=#d9bb8c headerText=#2f1e0c "
    "titleTop=#8d5e30 titleBottom=#6e4521 titleText=#fff6e6 titleHoverTop=#956232 titleHoverBottom=#7a4d25 "
    "checkedTop=#4f3017 checkedBottom=#3b230f checkedText=#ffe9c4 groupTitle=#6b4220 "
    "toolTipBase=#fff8e8 toolTipText=#2f1e0c card=#f6ead6 cardText=#2f1e0c accent=#7b4a1d "
    "border=#8a6236 grid=#dcc49d groove=#e3cfae handle=#a98150 splitter=#b88d5c "
    "disabledText=#7d6a52 disabledButton=#e6d5b8 radius=2 glass=0",
    // UnderWater: sea-green ground under deep blue-green water.
    "window=#d3e9e8 windowText=#06292e base=#f4fbfb alternateBase=#e3f2f2 text=#06292e "
    "buttonTop=#e6f5f4 buttonBottom=#a8d3d2 buttonText=#06292e hoverTop=#f0fafa hoverBottom=#bfe0df "
    "pressed=#8fc3c3 highlight=#0b5563 highlightedText=#ffffff header=#0f4c57 headerText=#e8fbfb "
    "titleTop=#136170 titleBottom=#0b4651 titleText=#e6fbfb titleHoverTop=#1a7282 titleHoverBottom=#0f5461 "
    "checkedTop=#05313a checkedBottom=#032229 checkedText=#7fe3e0 groupTitle=#0b4c57 "
    "toolTipBase=#063640 toolTipText=#e6fbfb card=#e6f4f3 cardText=#06292e accent=#0b5563 "
    "border=#2f7f86 grid=#b5d8d8 groove=#c3dfdf handle=#3e8f96 splitter=#2f7f86 "
    "disabledText=#557a7e disabledButton=#cfe5e4 radius=6 glass=0",
    // Winter2003: snow white, frosted blue-grey edges.
    "window=#f4f8fc windowText=#1a2838 base=#ffffff alternateBase=#f2f6fb text=#1a2838 "
    "buttonTop=#ffffff buttonBottom=#dde8f3 buttonText=#1a2838 hoverTop=#ffffff hoverBottom=#e9f1fa "
    "pressed=#cbdcee highlight=#3e6a99 highlightedText=#ffffff header=#e4edf7 headerText=#1a2838 "
    "titleTop=#ffffff titleBottom=#dae6f2 titleText=#1f3550 titleHoverTop=#ffffff titleHoverBottom=#e6eef8 "
    "checkedTop=#bcd3ec checkedBottom=#a3c1e3 checkedText=#0f2239 groupTitle=#2f5580 "
    "toolTipBase=#ffffff toolTipText=#1a2838 card=#fbfdff cardText=#1a2838 accent=#3e6a99 "
    "border=#9fb6cf grid=#d5e1ee groove=#e8eff7 handle=#b5c8dd splitter=#c8d8e9 "
    "disabledText=#7d8b9a disabledButton=#eef3f8 radius=5 glass=1",
    // Sapphire: sapphire blue titles and headers with gold for the open page.
    "window=#dfe7f5 windowText=#0c1a36 base=#ffffff alternateBase=#eef3fb text=#0c1a36 "
    "buttonTop=#f0f5fd buttonBottom=#b6c9ea buttonText=#0c1a36 hoverTop=#f8fbff hoverBottom=#cbd9f2 "
    "pressed=#9fb7e0 highlight=#1d4a9e highlightedText=#ffffff header=#1d3f80 headerText=#ffffff "
    "titleTop=#2a5bb8 titleBottom=#163d88 titleText=#ffffff titleHoverTop=#3467c6 titleHoverBottom=#1d4a9e "
    "checkedTop=#0e2a66 checkedBottom=#0a1f4d checkedText=#ffd75e groupTitle=#173d85 "
    "toolTipBase=#0e2a66 toolTipText=#ffffff card=#eef3fc cardText=#0c1a36 accent=#1d4a9e "
    "border=#3c5f9e grid=#c3d2ec groove=#d3def0 handle=#5b7fc0 splitter=#3c5f9e "
    "disabledText=#6d7b96 disabledButton=#d9e2f2 radius=3 glass=1",
    // Vista: glassy light blue.
    "window=#eef5fb windowText=#1b2a3a base=#ffffff alternateBase=#f3f8fd text=#1b2a3a "
    "buttonTop=#fdfeff buttonBottom=#c3dff6 buttonText=#10263d hoverTop=#f4faff hoverBottom=#b9dcf7 "
    "pressed=#a6cbea highlight=#cde8ff highlightedText=#0b2036 header=#e7f1fa headerText=#1b2a3a "
    "titleTop=#f9fcff titleBottom=#cfe4f7 titleText=#14314f titleHoverTop=#ffffff titleHoverBottom=#dcedfb "
    "checkedTop=#9fd0f5 checkedBottom=#6fb4ea checkedText=#0b2036 groupTitle=#1e5a96 "
    "toolTipBase=#f7fbff toolTipText=#1b2a3a card=#f9fcff cardText=#1b2a3a accent=#3c8fd8 "
    "border=#7fa8cf grid=#d9e7f4 groove=#edf3f9 handle=#b4cfe8 splitter=#c7dcef "
    "disabledText=#7f8e9d disabledButton=#f0f4f8 radius=4 glass=1",
    // Windows8: flat, square, one strong blue.
    "window=#f0f0f0 windowText=#1e1e1e base=#ffffff alternateBase=#f7f7f7 text=#1e1e1e "
    "buttonTop=#e1e1e1 buttonBottom=#e1e1e1 buttonText=#1e1e1e hoverTop=#e5f1fb hoverBottom=#e5f1fb "
    "pressed=#cce4f7 highlight=#0063b1 highlightedText=#ffffff header=#ffffff headerText=#1e1e1e "
    "titleTop=#dcdcdc titleBottom=#dcdcdc titleText=#1e1e1e titleHoverTop=#cde4f7 titleHoverBottom=#cde4f7 "
    "checkedTop=#0063b1 checkedBottom=#0063b1 checkedText=#ffffff groupTitle=#0063b1 "
    "toolTipBase=#ffffff toolTipText=#1e1e1e card=#fafafa cardText=#1e1e1e accent=#0078d7 "
    "border=#adadad grid=#e0e0e0 groove=#f0f0f0 handle=#c2c2c2 splitter=#d9d9d9 "
    "disabledText=#7a7a7a disabledButton=#ececec radius=0 glass=0",
    // AndroidOS: dark slate with Android green; the answer panel stays a light card
    // so that the red answer letters keep their contrast.
    "window=#1c2124 windowText=#e3e8ea base=#262c30 alternateBase=#2c3338 text=#eef2f3 "
    "buttonTop=#353d42 buttonBottom=#2d3438 buttonText=#e8f5e9 hoverTop=#3d474d hoverBottom=#353e43 "
    "pressed=#1f4d33 highlight=#3ddc84 highlightedText=#0b1f13 header=#2c3338 headerText=#b9f6ca "
    "titleTop=#263036 titleBottom=#263036 titleText=#d7f5dd titleHoverTop=#2f3b42 titleHoverBottom=#2f3b42 "
    "checkedTop=#3ddc84 checkedBottom=#3ddc84 checkedText=#0b1f13 groupTitle=#69f0ae "
    "toolTipBase=#0f1416 toolTipText=#e3e8ea card=#e8f5e9 cardText=#12261a accent=#3ddc84 "
    "border=#4a555c grid=#353e43 groove=#22292d handle=#4f5b62 splitter=#2f3b42 "
    "disabledText=#8a959b disabledButton=#2a3034 radius=2 glass=0",
    // Cold: cool greys, slate page titles.
    "window=#e4e8ec windowText=#1c2329 base=#fbfcfd alternateBase=#eef1f4 text=#1c2329 "
    "buttonTop=#f2f4f6 buttonBottom=#cfd6dd buttonText=#1c2329 hoverTop=#fafbfc hoverBottom=#dde3e8 "
    "pressed=#bcc6cf highlight=#4f6275 highlightedText=#ffffff header=#cdd4db headerText=#1c2329 "
    "titleTop=#5a6a79 titleBottom=#4a5866 titleText=#ffffff titleHoverTop=#627384 titleHoverBottom=#536372 "
    "checkedTop=#36424e checkedBottom=#27313a checkedText=#d6e6f5 groupTitle=#3e4d5b "
    "toolTipBase=#36424e toolTipText=#f2f5f8 card=#f2f4f6 cardText=#1c2329 accent=#4f6275 "
    "border=#8896a3 grid=#d3d9df groove=#dde2e7 handle=#9aa6b2 splitter=#aab5bf "
    "disabledText=#77828c disabledButton=#e0e4e8 radius=2 glass=0",
};

using ColorField = QColor SkinColors::*;

// Maps each colour key of the table to its SkinColors member, so parsing, the missing-key check
// and the style-sheet marks share one list; radius and glass are not in it and are handled on
// their own.
const QHash<QString, ColorField>& colorFields() {
    // A function-local static, built on first use and shared by every later parse and style sheet.
    // The hash's iteration order, not the table's, decides the order of the missing-key checks.
    static const QHash<QString, ColorField> fields = {
        {QStringLiteral("window"), &SkinColors::window},
        {QStringLiteral("windowText"), &SkinColors::windowText},
        {QStringLiteral("base"), &SkinColors::base},
        {QStringLiteral("alternateBase"), &SkinColors::alternateBase},
        {QStringLiteral("text"), &SkinColors::text},
        {QStringLiteral("buttonTop"), &SkinColors::buttonTop},
        {QStringLiteral("buttonBottom"), &SkinColors::buttonBottom},
        {QStringLiteral("buttonText"), &SkinColors::buttonText},
        {QStringLiteral("hoverTop"), &SkinColors::hoverTop},
        {QStringLiteral("hoverBottom"), &SkinColors::hoverBottom},
        {QStringLiteral("pressed"), &SkinColors::pressed},
        {QStringLiteral("highlight"), &SkinColors::highlight},
        {QStringLiteral("highlightedText"), &SkinColors::highlightedText},
        {QStringLiteral("header"), &SkinColors::header},
        {QStringLiteral("headerText"), &SkinColors::headerText},
        {QStringLiteral("titleTop"), &SkinColors::titleTop},
        {QStringLiteral("titleBottom"), &SkinColors::titleBottom},
        {QStringLiteral("titleText"), &SkinColors::titleText},
        {QStringLiteral("titleHoverTop"), &SkinColors::titleHoverTop},
        {QStringLiteral("titleHoverBottom"), &SkinColors::titleHoverBottom},
        {QStringLiteral("checkedTop"), &SkinColors::checkedTop},
        {QStringLiteral("checkedBottom"), &SkinColors::checkedBottom},
        {QStringLiteral("checkedText"), &SkinColors::checkedText},
        {QStringLiteral("groupTitle"), &SkinColors::groupTitle},
        {QStringLiteral("toolTipBase"), &SkinColors::toolTipBase},
        {QStringLiteral("toolTipText"), &SkinColors::toolTipText},
        {QStringLiteral("card"), &SkinColors::card},
        {QStringLiteral("cardText"), &SkinColors::cardText},
        {QStringLiteral("accent"), &SkinColors::accent},
        {QStringLiteral("border"), &SkinColors::border},
        {QStringLiteral("grid"), &SkinColors::grid},
        {QStringLiteral("groove"), &SkinColors::groove},
        {QStringLiteral("handle"), &SkinColors::handle},
        {QStringLiteral("splitter"), &SkinColors::splitter},
        {QStringLiteral("disabledText"), &SkinColors::disabledText},
        {QStringLiteral("disabledButton"), &SkinColors::disabledButton},
    };
    return fields;
}

// The table is the program's own text: a key that is unknown or missing is a
// mistake in it and stops the program at once rather than painting black.
SkinColors parseSkin(const char* entry) {
    // Starts from default-constructed colours; every colour key is then required, so none of those
    // defaults survives a successful parse.
    SkinColors c;
    // Records each key seen, so the check after the loop can name any colour key the entry leaves
    // out.
    QSet<QString> given;
    // Any run of whitespace separates pairs, and SkipEmptyParts drops the empty pieces that
    // leading or trailing spaces would leave.
    const QStringList items =
        QString::fromLatin1(entry).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Each item is one key=value pair, handled in the order written.
    for (const QString& item : items) {
        // An item without '=' gives eq of -1, and left(-1) and mid(0) both return the whole item.
        // The key is then the whole item, which, unless it reads radius or glass, is unknown and
        // stops the program.
        const int eq = int(item.indexOf(QLatin1Char('=')));
        const QString key = item.left(eq);
        // The value is everything after the first '=': 'window=#e6f2dc' gives key 'window' and
        // value '#e6f2dc'.
        const QString value = item.mid(eq + 1);
        if (key == QLatin1String("radius")) {
            // A radius that is not an integer reads as 0, since toInt returns 0 on failure.
            c.radius = value.toInt();
        } else if (key == QLatin1String("glass")) {
            // Only the exact text 1 turns gloss on; anything else, 0 included, leaves it off.
            c.glass = value == QLatin1String("1");
        } else if (const auto it = colorFields().constFind(key); it != colorFields().constEnd()) {
            // QColor parses the #rrggbb text; an unparsable value gives an invalid colour, which
            // the next check rejects.
            c.*(it.value()) = QColor(value);
            // An invalid colour is fatal rather than kept, and the message names the whole item.
            if (!(c.*(it.value())).isValid())
                qFatal("skin table: bad colour %s", qPrintable(item));
        } else {
            // Anything that is not radius, glass or a colour key lands here, such as a misspelt
            // key like 'windw'.
            qFatal("skin table: unknown key %s", qPrintable(item));
        }
        // A key given twice is accepted; the last value wins, since each assignment overwrites the
        // one before.
        given.insert(key);
    }
    // Each colour key absent from the entry is fatal; radius and glass may be left out and keep
    // SkinColors' defaults.
    for (auto it = colorFields().constBegin(); it != colorFields().constEnd(); ++it)
        if (!given.contains(it.key()))
            qFatal("skin table: %s missing", qPrintable(it.key()));
    return c;
}

int skinIndex(const QString& name) {
    // An unknown or empty name falls back to index 0, the first table entry.
    const int index = int(TSkinManager::SkinNames().indexOf(name));
    return index < 0 ? 0 : index;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Computed in double precision and narrowed to float for fromRgbF.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Returns a style-sheet background value: a flat colour when both ends are equal, otherwise a
// two-stop top-to-bottom gradient, or a four-stop one with glass.
QString gradient(const QColor& top, const QColor& bottom, bool glass) {
    // A vertical gradient from the top edge to the bottom edge of the painted box.
    const QString head = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 ");
    // Equal ends give a plain colour name and skip the glass effect too, so a skin with equal top
    // and bottom colours is drawn flat even with glass on.
    if (top == bottom)
        return top.name();
    // Glass puts stops at 0.48 and 0.52, at 30% and 75% of the way from top to bottom, so the
    // colour jumps across the middle four hundredths of the height.
    if (!glass)
        return head + top.name() + QStringLiteral(", stop:1 ") + bottom.name() + QLatin1Char(')');
    // A glossy upper half breaking sharply into the deeper lower half.
    return head + top.name() + QStringLiteral(", stop:0.48 ") + mix(top, bottom, 0.3).name() +
           QStringLiteral(", stop:0.52 ") + mix(top, bottom, 0.75).name() + QStringLiteral(", stop:1 ") +
           bottom.name() + QLatin1Char(')');
}

// @name@ marks stand for the skin's colours and measures.
const char* const kStyleTemplate = R"(
QMessageBox, QDialog { background-color: @window@; }
QLabel { color: @windowText@; }
QMessageBox QLabel { color: @windowText@; }
/* A tool tip is a label too: its rule comes after the label's. */
QToolTip { background-color: @toolTipBase@; color: @toolTipText@; border: 1px solid @border@; padding: 3px; }
QCheckBox, QRadioButton { color: @windowText@; spacing: 6px; }
QCheckBox:disabled, QRadioButton:disabled, QLabel:disabled { color: @disabledText@; }

QGroupBox { border: 1px solid @border@; border-radius: @radius@px; margin-top: 10px; padding-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px; padding: 0 4px; color: @groupTitle@; }
QGroupBox#gbAnswer { background-color: @card@; }
QGroupBox#gbAnswer QLabel { color: @cardText@; }
/* The background makes the indicators take the panel's colours too. */
QGroupBox#gbAnswer QCheckBox, QGroupBox#gbAnswer QRadioButton { color: @cardText@; background-color: @card@; }

QPushButton, QToolButton { background: @button@; color: @buttonText@; border: 1px solid @border@; border-radius: @radius@px; padding: 3px 8px; }
QPushButton:hover, QToolButton:hover { background: @hover@; border-color: @accent@; }
QPushButton:pressed, QToolButton:pressed, QPushButton:checked, QToolButton:checked { background: @pressed@; }
QPushButton:focus, QToolButton:focus { border-color: @accent@; }
QPushButton:disabled, QToolButton:disabled { background: @disabledButton@; color: @disabledText@; border-color: @grid@; }

QToolButton#FrameBarTitle { background: @title@; color: @titleText@; border: 1px solid @border@; border-radius: @radius@px; padding: 4px 8px; font-weight: bold; }
QToolButton#FrameBarTitle:hover { background: @titleHover@; }
QToolButton#FrameBarTitle:checked, QToolButton#FrameBarTitle:checked:hover, QToolButton#FrameBarTitle:pressed { background: @checked@; color: @checkedText@; border-color: @checkedBottom@; }

QTreeView, QListView { background-color: @base@; alternate-background-color: @alternateBase@; color: @text@; border: 1px solid @border@; selection-background-color: @highlight@; selection-color: @highlightedText@; outline: 0; }
TFrameBar QTreeView { border: none; }
QTreeView::item { padding: 3px 2px; }
QTreeView::item:hover { background-color: @alternateBase@; color: @text@; }
QTreeView::item:selected, QTreeView::item:selected:hover { background-color: @highlight@; color: @highlightedText@; }

QTableView { background-color: @base@; alternate-background-color: @alternateBase@; color: @text@; gridline-color: @grid@; border: 1px solid @border@; selection-background-color: @highlight@; selection-color: @highlightedText@; }
QHeaderView { background-color: @header@; border: none; }
QHeaderView::section { background-color: @header@; color: @headerText@; border: none; border-right: 1px solid @grid@; border-bottom: 1px solid @border@; padding: 3px 5px; }
QTableCornerButton::section { background-color: @header@; border: none; }

QComboBox { background-color: @base@; color: @text@; border: 1px solid @border@; border-radius: @radius@px; padding: 2px 6px; }
QComboBox:hover, QComboBox:focus { border-color: @accent@; }
QComboBox:disabled { color: @disabledText@; }
QComboBox QAbstractItemView { background-color: @base@; color: @text@; border: 1px solid @border@; selection-background-color: @highlight@; selection-color: @highlightedText@; }

QLineEdit, QPlainTextEdit, QTextEdit { background-color: @base@; color: @text@; border: 1px solid @border@; border-radius: @radius@px; selection-background-color: @highlight@; selection-color: @highlightedText@; }
QLineEdit { padding: 2px 4px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border-color: @accent@; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled { color: @disabledText@; }

QScrollBar:vertical { background: @groove@; width: 14px; margin: 0; border: none; }
QScrollBar:horizontal { background: @groove@; height: 14px; margin: 0; border: none; }
QScrollBar::handle:vertical { background: @handle@; min-height: 24px; margin: 2px; border-radius: @scrollRadius@px; }
QScrollBar::handle:horizontal { background: @handle@; min-width: 24px; margin: 2px; border-radius: @scrollRadius@px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: @accent@; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QSplitter::handle { background-color: @splitter@; }
QSplitter::handle:hover { background-color: @accent@; }

QMenu { background-color: @base@; color: @text@; border: 1px solid @border@; padding: 2px; }
QMenu::item { padding: 4px 20px; background: transparent; }
QMenu::item:selected { background-color: @highlight@; color: @highlightedText@; }
QMenu::item:disabled { color: @disabledText@; }
QMenu::separator { height: 1px; background: @border@; margin: 3px 6px; }
)";

// Builds the value for every @name@ mark: each colour key as its #rrggbb name, the radius, a
// scroll-bar radius capped at 5, and the five gradients made from the top and bottom pairs.
QString styleSheetOf(const SkinColors& c) {
    QHash<QString, QString> v;
    for (auto it = colorFields().constBegin(); it != colorFields().constEnd(); ++it)
        v.insert(it.key(), (c.*(it.value())).name());
    v.insert(QStringLiteral("radius"), QString::number(c.radius));
    // A scroll handle is 14 pixels across less 2-pixel margins on each side, which leaves 10, and
    // a radius of 5 is half that: radius 6 becomes 5, while radius 3 stays 3.
    v.insert(QStringLiteral("scrollRadius"), QString::number(qMin(c.radius, 5)));
    v.insert(QStringLiteral("button"), gradient(c.buttonTop, c.buttonBottom, c.glass));
    v.insert(QStringLiteral("hover"), gradient(c.hoverTop, c.hoverBottom, c.glass));
    v.insert(QStringLiteral("title"), gradient(c.titleTop, c.titleBottom, c.glass));
    v.insert(QStringLiteral("titleHover"), gradient(c.titleHoverTop, c.titleHoverBottom, c.glass));
    v.insert(QStringLiteral("checked"), gradient(c.checkedTop, c.checkedBottom, c.glass));

    // The template is plain ASCII, so reading it as Latin-1 is exact.
    const QString tpl = QString::fromLatin1(kStyleTemplate);
    QString out;
    // Reserves room for the template plus some of the values' extra length; this only saves
    // reallocations.
    out.reserve(tpl.size() + 1024);
    // pos marks the first template character not yet copied to out.
    int pos = 0;
    // Scans for pairs of '@': the text before each mark is copied, the mark is replaced by its
    // value, and the scan resumes after the closing '@'. Replaced values are never scanned again
    // for marks.
    while (true) {
        const int open = int(tpl.indexOf(QLatin1Char('@'), pos));
        if (open < 0)
            break;
        // A lone '@' gives close of -1; the key taken then runs to the end of the template, and
        // the check below stops the program with it.
        const int close = int(tpl.indexOf(QLatin1Char('@'), open + 1));
        // The key is the text strictly between the two '@' marks, so '@window@' gives 'window'.
        const QString key = tpl.mid(open + 1, close - open - 1);
        const auto it = v.constFind(key);
        // Both a missing closing '@' and an unknown name are fatal, so a mistake in the template
        // shows on the first look built instead of leaving raw marks in the sheet.
        if (close < 0 || it == v.constEnd())
            qFatal("skin style: unknown mark %s", qPrintable(key));
        // QStringView slices avoid copying the plain text between marks before it is appended.
        out += QStringView(tpl).mid(pos, open - pos);
        out += it.value();
        // Resuming right after the closing '@' means marks side by side, as in '@a@@b@', are both
        // found.
        pos = close + 1;
    }
    out += QStringView(tpl).mid(pos);
    return out;
}

// Sets the same roles in all three colour groups, then overrides the disabled text roles and the
// disabled button. Active and inactive windows therefore look the same.
QPalette paletteOf(const SkinColors& c) {
    QPalette p;
    // The palette's flat Button colour is the gradient's midpoint, the same colour TextPairsOfSkin
    // pairs with the button text as its middle.
    const QColor button = mix(c.buttonTop, c.buttonBottom, 0.5);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, c.window);
        p.setColor(g, QPalette::WindowText, c.windowText);
        p.setColor(g, QPalette::Base, c.base);
        p.setColor(g, QPalette::AlternateBase, c.alternateBase);
        p.setColor(g, QPalette::Text, c.text);
        p.setColor(g, QPalette::Button, button);
        p.setColor(g, QPalette::ButtonText, c.buttonText);
        p.setColor(g, QPalette::Highlight, c.highlight);
        p.setColor(g, QPalette::HighlightedText, c.highlightedText);
        p.setColor(g, QPalette::ToolTipBase, c.toolTipBase);
        p.setColor(g, QPalette::ToolTipText, c.toolTipText);
        // Placeholder text in empty fields uses the disabled text colour in every group.
        p.setColor(g, QPalette::PlaceholderText, c.disabledText);
        p.setColor(g, QPalette::BrightText, c.highlightedText);
        p.setColor(g, QPalette::Link, c.accent);
        p.setColor(g, QPalette::LinkVisited, c.groupTitle);
        // The shading roles come from the button top and the border: Light multiplies the top's
        // brightness by 1.15, Dark divides the border's by 1.3, and Shadow halves it.
        p.setColor(g, QPalette::Light, c.buttonTop.lighter(115));
        p.setColor(g, QPalette::Midlight, c.buttonTop);
        p.setColor(g, QPalette::Mid, c.border);
        p.setColor(g, QPalette::Dark, c.border.darker(130));
        p.setColor(g, QPalette::Shadow, c.border.darker(200));
    }
    // These must come after the loop, which also set the disabled group; without them, disabled
    // text would look enabled.
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, c.disabledText);
    // Disabled buttons get their own colour instead of the midpoint set in the loop.
    p.setColor(QPalette::Disabled, QPalette::Button, c.disabledButton);
    return p;
}

} // namespace

SkinColors ColorsOfSkin(const QString& name) {
    // Parsed once, on the first call, in table order; a bad entry stops the program at that first
    // call.
    static const QVector<SkinColors> skins = [] {
        QVector<SkinColors> all;
        // The entries' order must match TSkinManager::SkinNames(), since skinIndex maps a name to
        // its position in that list.
        for (const char* entry : kSkinTable)
            all.push_back(parseSkin(entry));
        return all;
    }();
    // An index past the table gives default-constructed SkinColors from value() rather than
    // failing.
    return skins.value(skinIndex(name));
}

// The colours are looked up, and both the palette and the style sheet are built anew on every
// call.
SkinLook LookOfSkin(const QString& name) {
    const SkinColors c = ColorsOfSkin(name);
    SkinLook look;
    look.palette = paletteOf(c);
    look.styleSheet = styleSheetOf(c);
    return look;
}

// Lists each text colour with the background it is drawn on, under a short English label, covering
// the top, middle and bottom of the button gradient and the ends of the title and open-title
// gradients.
QVector<SkinTextPair> TextPairsOfSkin(const QString& name) {
    const SkinColors c = ColorsOfSkin(name);
    // The midpoint at 0.5 matches the palette's Button role, so both the flat and the gradient
    // button faces are covered.
    const QColor button = mix(c.buttonTop, c.buttonBottom, 0.5);
    // Each pair gives where the text appears, then the text colour, then the background colour.
    return {
        {QStringLiteral("window text"), c.windowText, c.window},
        {QStringLiteral("group caption"), c.groupTitle, c.window},
        {QStringLiteral("field text"), c.text, c.base},
        {QStringLiteral("alternate row text"), c.text, c.alternateBase},
        {QStringLiteral("button text, top"), c.buttonText, c.buttonTop},
        {QStringLiteral("button text, middle"), c.buttonText, button},
        {QStringLiteral("button text, bottom"), c.buttonText, c.buttonBottom},
        {QStringLiteral("hovered button, top"), c.buttonText, c.hoverTop},
        {QStringLiteral("hovered button, bottom"), c.buttonText, c.hoverBottom},
        {QStringLiteral("pressed button"), c.buttonText, c.pressed},
        {QStringLiteral("selection"), c.highlightedText, c.highlight},
        {QStringLiteral("column header"), c.headerText, c.header},
        {QStringLiteral("page title, top"), c.titleText, c.titleTop},
        {QStringLiteral("page title, bottom"), c.titleText, c.titleBottom},
        {QStringLiteral("hovered page title, top"), c.titleText, c.titleHoverTop},
        {QStringLiteral("hovered page title, bottom"), c.titleText, c.titleHoverBottom},
        {QStringLiteral("open page title, top"), c.checkedText, c.checkedTop},
        {QStringLiteral("open page title, bottom"), c.checkedText, c.checkedBottom},
        {QStringLiteral("tool tip"), c.toolTipText, c.toolTipBase},
        {QStringLiteral("answer panel"), c.cardText, c.card},
        // The main window writes the answer letters in a red of its own (#c00000).
        {QStringLiteral("answer letters on the answer panel"), QColor(0xc0, 0x00, 0x00), c.card},
    };
}
