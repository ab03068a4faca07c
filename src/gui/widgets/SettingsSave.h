#pragma once
// Saving one setting from a window. Settings that cannot be written (a read-only
// folder, a full disk) are said once a run, so the candidate knows the choice
// will not outlast it, without a box at every click.

#include <QString>

namespace SettingsSave {
// Writes the value; false when it could not be stored.
bool Save(const QString& section, const QString& key, const QString& value);
// Forgets that the failure was already said (tests).
void ResetNotice();
} // namespace SettingsSave
