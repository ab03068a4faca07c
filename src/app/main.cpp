// The program: no command-line arguments; the bank law.dll is opened in the
// working directory and Config.ini beside the executable.
#include "Forms.h"
#include "MainFrm.h"
#include "platform/Dialogs.h"
#include "platform/LawApplication.h"
#include "storage/SqliteHelper.h"

int main(int argc, char** argv) {
    LawApplication app(argc, argv);
    SqliteHelper::SetErrorReporter([](const QString& message) { Dialogs::ShowMessage(message); });
    QApplication::setQuitOnLastWindowClosed(true);
    int rc = 0;
    try {
        CreateForms();
    } catch (const std::exception& e) {
        Dialogs::ShowException(QString::fromUtf8(e.what()));
    }
    if (FrmMain) {
        FrmMain->showMaximized();
        rc = app.exec();
    }
    DestroyForms();
    return rc;
}
