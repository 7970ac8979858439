#pragma once
// Every file of the installation that the program opens, with its path exactly as the program
// opens it (InstallDir followed directly by this path) and its spelling in messages. No other
// part of the program writes a file name of its own.

#include <string>
#include <string_view>

namespace dw {

enum class InstallFile {
    DirIni,           // \dir.ini: the installation directory, checked at start-up
    UserNames,        // \data\usernams.ini: one line per user
    Passwords,        // \data\pfile.ini: upper-cased name, separator, password code
    Admins,           // \data\aprefs.ini: administrators
    Disabled,         // \data\disable.ini: users who may NOT log in
    CanChange,        // \data\cpass.ini: users who may change their password
    MustChange,       // \data\mcpass.ini: users who must change it at the next log-in
    Repair,           // \data\repair.ini: repair accounts
    AskForPassword,   // \data\prog.ini: ask for the administrator password at start-up
    LockerEnabled,    // \data\boot.ini: the companion locker is enabled
    Welcome,          // \data\welcome.ini: the welcome message of the locker
    ConfirmDelete,    // \data\delete.ini: confirm before deleting a user
    AdminLog,         // \logs\admin.txt
    LockerLog,        // \logs\locker.txt: log-in events of the companion locker
    ErrorLog,         // \logs\errorlog.txt
    Readme,           // \readme.txt
    SecurityProgram,  // \secure.exe: the companion security program
    ChangeJournal,    // \data\change.jnl: how to undo the change being written, if any
    ChangeLock,       // \data\change.lck: locked while a change writes
    ProgramLock,      // \data\program.lck: locked while the administration program runs
};

// The path as the program opens it, e.g. "\data\usernams.ini".
std::string_view openedPath(InstallFile file);
// The path as messages spell it, e.g. "\DATA\USERNAMS.INI".
std::string messagePath(InstallFile file);

}  // namespace dw
