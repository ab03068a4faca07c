/*
 * Holds one global pointer per window. CreateForms builds the windows with the main window first;
 * DestroyForms deletes them in the reverse order and resets each pointer to nullptr.
 */
#include "main/Forms.h"

#include "main/BigPicFrm.h"
#include "main/MainFrm.h"
#include "authoring/CollectDataFrm.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatPaperFrm.h"
#include "review/StatTopicFrm.h"
#include "review/WrongTestFrm.h"

// Each pointer is nullptr until CreateForms runs and again after DestroyForms.
TFrmMain* FrmMain = nullptr;
TFrmStatPaper* FrmStatPaper = nullptr;
TFrmCollectData* FrmCollectData = nullptr;
TFrmWrongTest* FrmWrongTest = nullptr;
TFrmBigPic* FrmBigPic = nullptr;
TFrmStatTopic* FrmStatTopic = nullptr;
TFrmStatEXamResult* FrmStatEXamResult = nullptr;

void CreateForms() {
    FrmMain = new TFrmMain();
    FrmStatPaper = new TFrmStatPaper();
    FrmCollectData = new TFrmCollectData();
    FrmWrongTest = new TFrmWrongTest();
    FrmBigPic = new TFrmBigPic();
    FrmStatTopic = new TFrmStatTopic();
    FrmStatEXamResult = new TFrmStatEXamResult();
}

void DestroyForms() {
    delete FrmStatEXamResult;
    FrmStatEXamResult = nullptr;
    delete FrmStatTopic;
    FrmStatTopic = nullptr;
    delete FrmBigPic;
    FrmBigPic = nullptr;
    delete FrmWrongTest;
    FrmWrongTest = nullptr;
    delete FrmCollectData;
    FrmCollectData = nullptr;
    delete FrmStatPaper;
    FrmStatPaper = nullptr;
    delete FrmMain;
    FrmMain = nullptr;
}
