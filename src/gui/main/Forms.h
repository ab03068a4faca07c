#pragma once
// The program's windows: one instance each, created at start in this order and
// kept until the program ends; every part reaches them by these names.

class TFrmMain;
class TFrmStatPaper;
class TFrmCollectData;
class TFrmWrongTest;
class TFrmBigPic;
class TFrmStatTopic;
class TFrmStatEXamResult;

extern TFrmMain* FrmMain;
extern TFrmStatPaper* FrmStatPaper;
extern TFrmCollectData* FrmCollectData;
extern TFrmWrongTest* FrmWrongTest;
extern TFrmBigPic* FrmBigPic;
extern TFrmStatTopic* FrmStatTopic;
extern TFrmStatEXamResult* FrmStatEXamResult;

// Creates the seven windows in order (the main window first).
void CreateForms();
// Destroys them (end of program, or between tests).
void DestroyForms();
