/*
 * Win32 helpers for files: UTF-8 and UTF-16 conversion, refusal of reserved device names, opening
 * of regular disk files only, readable system error texts, and reading or cutting a handle's size.
 * openPlainFile checks the name before CreateFileW and the handle's type afterwards. Each of its
 * refusals sets ERROR_ACCESS_DENIED, so a caller reading GetLastError gets a reason either way.
 */
#include "platform/winfile.h"

#include <array>
#include <cwctype>

namespace dw::win {

std::wstring widen(std::string_view utf8) {
    // An input length of 0 makes the conversion call fail, so empty text returns early.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The first call, with no buffer, only measures; the second fills a string of exactly that
    // size.
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), needed);
    return wide;
}

std::string narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // The same measure-then-fill pattern as widen, in the other direction.
    const int needed =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

// Only the part of the last path component before its first dot counts, upper-cased and stripped
// of trailing spaces; for example, "com3.log" becomes "COM3" and is refused, while "COM0" is not.
bool isDeviceName(const std::filesystem::path& path) {
    std::wstring stem = path.filename().wstring();
    const std::size_t dot = stem.find(L'.');
    if (dot != std::wstring::npos) stem.resize(dot);
    while (!stem.empty() && (stem.back() == L' ')) stem.pop_back();  // "NUL .txt" is NUL too
    for (wchar_t& c : stem) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    static constexpr std::array<std::wstring_view, 4> kPlain{L"CON", L"PRN", L"AUX", L"NUL"};
    for (std::wstring_view name : kPlain) {
        if (stem == name) return true;
    }
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) &&
           stem[3] >= L'1' && stem[3] <= L'9';
}

Handle openPlainFile(const std::filesystem::path& file, DWORD access, DWORD disposition,
                     DWORD flags) {
    if (isDeviceName(file)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened at all; a pipe that is
    // busy fails at once instead of waiting.
    Handle handle(::CreateFileW(file.c_str(), access, kShareAll, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | flags, nullptr));
    if (!handle.valid()) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    // A handle that opened but is a pipe, a console or a directory is refused here, after the
    // fact.
    if (::GetFileType(handle.get()) != FILE_TYPE_DISK ||
        ::GetFileInformationByHandle(handle.get(), &info) == 0 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    return handle;
}

std::string systemMessage(DWORD error) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // `length` is 0 when no message exists, which gives an empty string.
    std::string message(text != nullptr ? text : "", length);
    if (text != nullptr) ::LocalFree(text);
    // Trailing line ends, blanks and a full stop are cut, so the message ends at its last word.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

bool sizeOfHandle(HANDLE file, std::uint64_t& size) {
    LARGE_INTEGER length{};
    if (::GetFileSizeEx(file, &length) == 0) return false;
    size = static_cast<std::uint64_t>(length.QuadPart);
    return true;
}

// Moves the file pointer to `length` and sets the end there, then flushes; false as soon as any of
// the three steps fails.
bool cutHandle(HANDLE file, std::uint64_t length) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(length);
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0 &&
           ::SetEndOfFile(file) != 0 && ::FlushFileBuffers(file) != 0;
}

}  // namespace dw::win
