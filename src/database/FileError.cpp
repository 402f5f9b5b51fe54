#include "database/FileError.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keplo {
namespace {

struct TWords {
    int Error;
    const char* AboutFile;
    const char* AboutFolder;
};
// Short enough to read at a glance; the system's text follows where the locale has one.
constexpr TWords OurWords[] = {
    {EACCES, "Нет доступа к файлу", "Нет доступа к папке"},
    {EPERM, "Нет доступа к файлу", "Нет доступа к папке"},
    {ENOENT, "Нет такого файла", "Нет такой папки"},
    {ENOSPC, "Нет места на диске", "Нет места на диске"},
    {EDQUOT, "Превышена дисковая квота", "Превышена дисковая квота"},
    {EISDIR, "Это папка", "Это папка"},
    {ENOTDIR, "Это не папка", "Это не папка"},
    {EROFS, "Диск только для чтения", "Диск только для чтения"},
    {EIO, "Ошибка ввода-вывода", "Ошибка ввода-вывода"},
    {ELOOP, "Слишком много символических ссылок", "Слишком много символических ссылок"},
    {ENAMETOOLONG, "Слишком длинное имя", "Слишком длинное имя"},
    {EMFILE, "Слишком много открытых файлов", "Слишком много открытых файлов"},
    {ENFILE, "Слишком много открытых файлов", "Слишком много открытых файлов"},
    {ENOMEM, "Не хватает памяти", "Не хватает памяти"},
    {EBUSY, "Файл занят", "Папка занята"},
    {ETXTBSY, "Файл занят", "Папка занята"},
    {EFBIG, "Файл слишком велик", "Файл слишком велик"},
};
constexpr const char* AnyOtherError = "Ошибка системы";

// strerror_r comes in two forms (GNU's gives the text, POSIX's fills the buffer).
[[maybe_unused]] const char* TextOf(const char* Result, const char*) {
    return Result;
}
[[maybe_unused]] const char* TextOf(int Result, const char* Buffer) {
    return Result == 0 ? Buffer : "";
}

// The system's text for Error in the thread's locale, and in the "C" locale (English).
std::string LocaleText(int Error) {
    char Buffer[256] = {};
    return TextOf(::strerror_r(Error, Buffer, sizeof Buffer), Buffer);
}
std::string EnglishText(int Error) {
    static const locale_t C = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return C ? std::string(::strerror_l(Error, C)) : std::string();
}

// The messages are UTF-8 (as the program's texts are); a locale of another character set
// gives texts that would garble the whole message.
bool LocaleIsUtf8() {
    const char* Codeset = ::nl_langinfo(CODESET);
    return Codeset && (std::strcmp(Codeset, "UTF-8") == 0 || std::strcmp(Codeset, "utf8") == 0);
}

std::string Shown(const std::string& Path) {
    if (Path.starts_with('/')) return Path;
    char Buffer[4096];
    if (!::getcwd(Buffer, sizeof Buffer)) return Path;
    const std::string Current = Buffer;
    if (Path.empty() || Path == ".") return Current;
    const std::string_view Rest =
        std::string_view(Path).starts_with("./") ? std::string_view(Path).substr(2) : Path;
    std::string Whole = Current == "/" ? std::string() : Current;
    Whole += '/';
    Whole += Rest;
    return Whole;
}

} // namespace

std::string SystemReason(int Error, TConcern Concern, const std::string& Path) {
    const char* Words = nullptr;
    for (const TWords& W : OurWords)
        if (W.Error == Error) Words = Concern == TConcern::File ? W.AboutFile : W.AboutFolder;
    std::string Reason = OwnReason(Words ? Words : AnyOtherError, Path);
    const std::string English = EnglishText(Error);
    std::string System = LocaleIsUtf8() ? LocaleText(Error) : std::string();
    if (Words && System == English) System.clear(); // it would say what our words say
    if (!Words && System.empty()) System = English;
    if (!System.empty()) Reason += " (" + System + ")";
    return Reason;
}

std::string OwnReason(std::string_view Words, const std::string& Path) {
    return std::string(Words) + ": " + Shown(Path);
}

std::string WithReason(std::string_view Text, const std::string& Reason) {
    return std::string(Text) + "\n" + Reason;
}

} // namespace keplo
