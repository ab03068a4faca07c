/*
 * Keeps the current skin name and applies its look to the whole application. SetSkinName checks
 * the name against the fixed list, stores it, sets the palette and style sheet on the running
 * QApplication, and then emits skinChanged. The constructor selects the first skin.
 */
#include "SkinManager.h"

#include "SkinLooks.h"

#include <QApplication>

TSkinManager::TSkinManager(QObject* parent) : QObject(parent) { SetSkinName(SkinNames().first()); }

const QStringList& TSkinManager::SkinNames() {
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
    // An unknown name changes nothing and emits no signal.
    if (!SkinNames().contains(name))
        return;
    m_skin = name;
    // Without a QApplication instance only the stored name and the signal change.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const SkinLook look = LookOfSkin(name);
        QApplication::setPalette(look.palette);
        app->setStyleSheet(look.styleSheet);
    }
    emit skinChanged(name);
}
