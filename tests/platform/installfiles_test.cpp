#include "platform/installfiles.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(InstallFilesTest, OpenedPathsAndTheirSpellingInMessages) {
    const std::tuple<InstallFile, std::string_view, std::string_view> files[] = {
        {InstallFile::DirIni, "\\dir.ini", "\\DIR.INI"},
        {InstallFile::UserNames, "\\data\\usernams.ini", "\\DATA\\USERNAMS.INI"},
        {InstallFile::Passwords, "\\data\\pfile.ini", "\\DATA\\PFILE.INI"},
        {InstallFile::Admins, "\\data\\aprefs.ini", "\\DATA\\APREFS.INI"},
        {InstallFile::Disabled, "\\data\\disable.ini", "\\DATA\\DISABLE.INI"},
        {InstallFile::CanChange, "\\data\\cpass.ini", "\\DATA\\CPASS.INI"},
        {InstallFile::MustChange, "\\data\\mcpass.ini", "\\DATA\\MCPASS.INI"},
        {InstallFile::Repair, "\\data\\repair.ini", "\\DATA\\REPAIR.INI"},
        {InstallFile::AskForPassword, "\\data\\prog.ini", "\\DATA\\PROG.INI"},
        {InstallFile::LockerEnabled, "\\data\\boot.ini", "\\DATA\\BOOT.INI"},
        {InstallFile::Welcome, "\\data\\welcome.ini", "\\DATA\\WELCOME.INI"},
        {InstallFile::ConfirmDelete, "\\data\\delete.ini", "\\DATA\\DELETE.INI"},
        {InstallFile::AdminLog, "\\logs\\admin.txt", "\\LOGS\\ADMIN.TXT"},
        {InstallFile::LockerLog, "\\logs\\locker.txt", "\\LOGS\\LOCKER.TXT"},
        {InstallFile::ErrorLog, "\\logs\\errorlog.txt", "\\LOGS\\ERRORLOG.TXT"},
        {InstallFile::Readme, "\\readme.txt", "\\README.TXT"},
        {InstallFile::SecurityProgram, "\\secure.exe", "\\SECURE.EXE"},
        {InstallFile::ChangeJournal, "\\data\\change.jnl", "\\DATA\\CHANGE.JNL"},
        {InstallFile::ChangeLock, "\\data\\change.lck", "\\DATA\\CHANGE.LCK"},
        {InstallFile::ProgramLock, "\\data\\program.lck", "\\DATA\\PROGRAM.LCK"},
    };
    for (const auto& [file, opened, shown] : files) {
        EXPECT_EQ(openedPath(file), opened);
        EXPECT_EQ(messagePath(file), shown);
    }
}

}  // namespace
}  // namespace dw
