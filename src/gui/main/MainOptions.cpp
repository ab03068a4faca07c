// Font size, automatic advance, the full-size picture and the skin.
#include "main/MainFrm.h"

#include "widgets/SettingsSave.h"

#include "main/BigPicFrm.h"
#include "widgets/Image.h"
#include "widgets/SkinManager.h"
#include "settings/IniHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QWindow>

#include <stdexcept>

// Saves the chosen index under Main/FontSize before the check below, so choosing the heading item
// (index 0) is remembered too; only a size item goes on to resize the text.
void TFrmMain::cbFontSizeChange() {
    const int index = cbFontSize->currentIndex();
    SettingsSave::Save(QStringLiteral("Main"), QStringLiteral("FontSize"), QString::number(index));
    if (index == 0)
        return;
    ApplyFontSize();
}

void TFrmMain::ApplyFontSize() {
    // Each size item carries its size; the heading item carries none.
    const int size = cbFontSize->currentData().toInt();
    // Throwing here leaves both memos at their current size rather than setting a point size of
    // zero or less.
    if (size <= 0)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid integer value").arg(cbFontSize->currentText()).toStdString());
    // Only the question and the analysis follow the chosen size; the note keeps the font it was
    // built with.
    for (QPlainTextEdit* memo : {memQuestion, memAnalysis}) {
        QFont f = memo->font();
        f.setPointSize(size);
        memo->setFont(f);
    }
}

void TFrmMain::ckbAutoNextClick() {
    SettingsSave::Save(QStringLiteral("Main"), QStringLiteral("AutoNext"),
                   ckbAutoNext->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFrmMain::LoadAutoNext() {
    // With no AutoNext value stored, the default "1" turns automatic advance on; any stored value
    // other than "1" turns it off.
    ckbAutoNext->setChecked(ReadIniString(QStringLiteral("Main"), QStringLiteral("AutoNext"), QStringLiteral("1")) ==
                            QLatin1String("1"));
}

void TFrmMain::imgTestClick() {
    if (!imgTest->HasImage())
        return;
    emit pictureRequested(imgTest->Image(), geometry().center());
}

void TFrmMain::ApplySkin() {
    const int skin = ReadIniInteger(QStringLiteral("Main"), QStringLiteral("Skin"), 1);
    // Skin numbers 1 to 10 map to SkinNames entries 0 to 9 (for example, skin 3 picks entry 2);
    // any other value leaves the current skin in place.
    if (skin >= 1 && skin <= 10)
        sSkinManager1->SetSkinName(TSkinManager::SkinNames().at(skin - 1));
}
