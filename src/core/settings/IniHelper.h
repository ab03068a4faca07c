#pragma once
// The user's few settings in Config.ini beside the executable (or, for an installed
// program, in the user's configuration folder: see AppPaths). Read and written one
// key per call; nothing is cached and no error is ever shown.

#include <QString>

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue);
int ReadIniInteger(const QString& section, const QString& key, int defaultValue);
bool WriteIniString(const QString& section, const QString& key, const QString& value);

namespace IniHelper {
// Full path of Config.ini, built anew at every call.
QString ConfigFilePath();
// Tests point the settings at a folder of their own; empty restores the default.
void SetConfigDirForTesting(const QString& dir);
// Tests make one step of a settings write fail: DiskFull sends the new file's bytes
// to /dev/full (the kernel's "no space left"), the others fail that call with EIO.
enum class WriteFault { None, DiskFull, Write, Sync, Close, Rename };
void SetWriteFaultForTesting(WriteFault fault);
} // namespace IniHelper
