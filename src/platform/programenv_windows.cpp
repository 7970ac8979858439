// windows.h (through winfile.h) first: shellapi.h builds on it.
#include "platform/winfile.h"

#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/hiddeninput.h"
#include "platform/programenv.h"

namespace dw {

void prepareConsole() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
}

// Read as wide strings: `argv` holds them in the ANSI code page, which loses what it cannot hold.
std::vector<std::string> programArguments(int, char**) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(win::narrow(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

std::filesystem::path programDirectory() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return std::filesystem::current_path();
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

// The user's language in Windows' settings, "de-DE" written as ICU writes it ("de_DE").
std::string collationLocale() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return {};
    std::string locale = win::narrow(name);
    for (char& c : locale) {
        if (c == '-') c = '_';
    }
    return locale;
}

bool inputIsTerminal() {
    return ::_isatty(::_fileno(stdin)) != 0;
}

bool errorIsTerminal() {
    return ::_isatty(::_fileno(stderr)) != 0;
}

std::optional<std::string> readSecret(std::string_view prompt) {
    return readLineWithoutEcho(::_fileno(stdin), ::_fileno(stderr), prompt);
}

}  // namespace dw
