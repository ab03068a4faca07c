#pragma once
// Base of the window tests: a bank of its own and the program's seven windows,
// made anew for every test function.
#include "FormsFixture.h"
#include "TestBank.h"

#include <QObject>

#include <memory>

class GuiTest : public QObject {
protected:
    void startGui() {
        bank = std::make_unique<TestBank>();
        forms = std::make_unique<FormsFixture>();
    }
    void stopGui() {
        forms.reset();
        bank.reset();
    }
    // Destroys and creates the windows again, as a restart of the program does.
    void restartGui() {
        forms.reset();
        forms = std::make_unique<FormsFixture>();
    }

    std::unique_ptr<TestBank> bank;
    std::unique_ptr<FormsFixture> forms;
};
