/*
 * Writes a setting and warns on the first failure of a run; later failures only return false until
 * ResetNotice.
 */
#include "widgets/SettingsSave.h"

#include "settings/IniHelper.h"
#include "widgets/Dialogs.h"

namespace {
// One flag is shared across all sections and keys, so one warning covers every failed setting.
bool s_told = false;
} // namespace

bool SettingsSave::Save(const QString& section, const QString& key, const QString& value) {
    if (WriteIniString(section, key, value))
        return true;
    if (!s_told) {
        s_told = true;
        Dialogs::MessageBox(QStringLiteral("提示"),
                            QStringLiteral("设置无法保存到 ") + IniHelper::ConfigFilePath() +
                                QStringLiteral("（文件或文件夹不可写，或磁盘已满）。\n本次的更改只在程序运行期间有效。"),
                            Dialogs::Icon::Warning);
    }
    return false;
}

void SettingsSave::ResetNotice() { s_told = false; }
