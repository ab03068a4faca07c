#pragma once
// Creates the program's seven windows for one test and destroys them after it.
#include "main/Forms.h"

struct FormsFixture {
    FormsFixture() { CreateForms(); }
    ~FormsFixture() { DestroyForms(); }
    FormsFixture(const FormsFixture&) = delete;
    FormsFixture& operator=(const FormsFixture&) = delete;
};
