/*
 * Sets up the application with the Fusion style and Qt's Chinese translations, and catches in
 * notify the exceptions that escape any event handler.
 */
#include "widgets/LawApplication.h"

#include "widgets/Dialogs.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <exception>

LawApplication::LawApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The skins are palettes and style sheets over one style, the same everywhere.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    InstallChineseTranslations(this);
}

void LawApplication::InstallChineseTranslations(QCoreApplication* app) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_zh_CN", "qt_zh_CN"}) {
        auto* t = new QTranslator(app);
        // A translator that fails to load is deleted rather than installed, so a missing file
        // leaves only that one catalogue untranslated.
        if (t->load(QLatin1String(name), dir))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

bool LawApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Dialogs::ShowError(e);
    } catch (...) {
        Dialogs::ShowException(QStringLiteral("未知错误"));
    }
    // An event whose handler threw counts as not handled, after its error has been shown.
    return false;
}
