#pragma once
// Filling banks outside the program: the demo bank from the versioned sources in
// tools/demo, and large generated banks for the benchmarks.

#include <QString>
#include <QStringList>

namespace BankBuilder {
// Creates path (refusing an existing file unless overwrite) and fills it from
// sourceDir/papers/*.json and sourceDir/pictures/*.json. A question the
// question rules find a fault in stops the build (error names it); the doubts
// of the questions stored go to warnings.
bool BuildDemoBank(const QString& path, const QString& sourceDir, bool overwrite, QString* error,
                   QStringList* warnings = nullptr);

// A bank of 4 subjects × papersPerSubject papers of 40 single, 30 multiple and
// 20 case questions (cases of 2 questions), every question with a picture-less row.
bool BuildGeneratedBank(const QString& path, int papersPerSubject, bool overwrite, QString* error);

// Renders one picture source (JSON) into JPEG bytes; empty on error.
QByteArray RenderPicture(const QByteArray& json, QString* name, QString* error);
} // namespace BankBuilder
