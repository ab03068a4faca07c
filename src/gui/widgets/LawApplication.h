#pragma once
// The application object: Chinese texts in Qt's own dialogs, and the default
// error box for whatever an event handler did not catch, so that no exception
// ever crosses the event loop.

#include <QApplication>

class LawApplication : public QApplication {
    Q_OBJECT
public:
    LawApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Loads Qt's Chinese translations for the standard dialogs.
    static void InstallChineseTranslations(QCoreApplication* app);
};
