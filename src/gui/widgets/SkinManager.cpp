/*
 * Applies the chosen skin to the whole program. The manager checks a name against its fixed list,
 * gets that skin's look, and sets its palette and style sheet on the running QApplication, then
 * emits skinChanged. A Fusion proxy style is installed once per program. It changes only how radio
 * and check indicators are drawn, painting them in the WindowText colour of the palette each
 * widget paints with. The constructor applies the first listed skin, so a manager always starts
 * with a valid name.
 */
#include "widgets/SkinManager.h"

#include "widgets/SkinLooks.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
// The program's style under every skin: Fusion, with radio and check indicators
// drawn in the text colour of the ground they sit on. Fusion outlines them in a
// shade of the window colour, which all but vanishes on light grounds and on the
// dark skin; the text colour is kept readable against its ground by every skin.
class SkinStyle : public QProxyStyle {
public:
    SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox) {
            drawIndicator(element == PE_IndicatorRadioButton, option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void drawIndicator(bool radio, const QStyleOption* option, QPainter* painter) {
        // The ink comes from the option's palette, so it follows the palette the widget actually
        // paints with, whether that is the application's or the widget's own.
        const QColor ink = option->palette.color(QPalette::WindowText);
        // Insets 1.5 px on each side so the 1.4 px pen stays inside the rect; for example, a 16x16
        // rect gives a 13x13 box.
        const QRectF r = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        QColor press = ink;
        press.setAlphaF(0.18f);
        // The box is filled, with the ink at 18% alpha, only while it is pressed (State_Sunken);
        // otherwise only its outline is drawn.
        painter->setBrush(option->state & State_Sunken ? QBrush(press) : QBrush(Qt::NoBrush));
        painter->setPen(QPen(ink, 1.4));
        if (radio)
            painter->drawEllipse(r);
        else
            painter->drawRoundedRect(r, 2, 2);
        painter->setBrush(ink);
        if (radio && (option->state & State_On)) {
            painter->setPen(Qt::NoPen);
            // For a 13 px box the inset is 13 × 0.26 = 3.38, which leaves a dot about 6.24 px
            // across.
            const double inset = r.width() * 0.26;
            painter->drawEllipse(r.adjusted(inset, inset, -inset, -inset));
        } else if (!radio && (option->state & State_On)) {
            QPainterPath tick;
            tick.moveTo(r.left() + r.width() * 0.20, r.top() + r.height() * 0.52);
            tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.74);
            tick.lineTo(r.left() + r.width() * 0.80, r.top() + r.height() * 0.28);
            painter->setBrush(Qt::NoBrush);
            // The tick's pen is at least 1.8 px wide and grows with the box; a 13 px box gives 13
            // / 6 ≈ 2.17.
            painter->setPen(QPen(ink, qMax(1.8, r.width() / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPath(tick);
        } else if (!radio && (option->state & State_NoChange)) {
            painter->setPen(Qt::NoPen);
            painter->drawRect(QRectF(r.left() + r.width() * 0.22, r.center().y() - 1, r.width() * 0.56, 2));
        }
        // Restoring the painter here means the hint, pen and brush changes never reach the rest of
        // Fusion's drawing.
        painter->restore();
    }
};
} // namespace

TSkinManager::TSkinManager(QObject* parent) : QObject(parent) { SetSkinName(SkinNames().first()); }

const QStringList& TSkinManager::SkinNames() {
    // Built once on the first call; the first entry is the constructor's default skin.
    static const QStringList names = {
        QStringLiteral("TheFrog (internal)"),   QStringLiteral("Garnet (internal)"),
        QStringLiteral("Wood (internal)"),      QStringLiteral("UnderWater (internal)"),
        QStringLiteral("Winter2003 (internal)"), QStringLiteral("Sapphire (internal)"),
        QStringLiteral("Vista (internal)"),     QStringLiteral("Windows8 (internal)"),
        QStringLiteral("AndroidOS (internal)"), QStringLiteral("Cold (internal)"),
    };
    return names;
}

void TSkinManager::SetSkinName(const QString& name) {
    // For an unknown name, nothing changes and no signal is sent; m_skin keeps its previous value.
    if (!SkinNames().contains(name))
        return;
    m_skin = name;
    // The cast is null when the application object is not a QApplication; the name is then stored
    // and signalled, but nothing is restyled.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const SkinLook look = LookOfSkin(name);
        // Once per program: a new style re-polishes every widget.
        if (!app->property("lawSkinStyle").toBool()) {
            QApplication::setStyle(new SkinStyle);
            app->setProperty("lawSkinStyle", true);
        }
        QApplication::setPalette(look.palette);
        app->setStyleSheet(look.styleSheet);
    }
    // Emitted even when the name equals the current skin.
    emit skinChanged(name);
}
