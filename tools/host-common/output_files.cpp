#include "tools/host-common/output_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

#include "tools/host-common/host_error.h"

namespace stand_in {

namespace {

namespace fs = std::filesystem;

// What the writer throws: the cause alone, which add() puts into a message
// naming the file.
struct write_failure : host_error {
    explicit write_failure(const std::string& cause) : host_error(cause, exit_bad_input) {}
};

// The cause of a short write: the system reports none (under Wine the error
// is 0), but the data is not all there.
const char* const short_write = "the disk took only part of the data";

// Names beside the target that no other writer of this or another run
// picks: the process id and a count.
std::string unique_suffix()
{
    static std::atomic<unsigned> count{0};
#ifdef _WIN32
    const auto process = static_cast<unsigned long>(GetCurrentProcessId());
#else
    const auto process = static_cast<unsigned long>(getpid());
#endif
    return "." + std::to_string(process) + "-" + std::to_string(++count);
}

fs::path beside(const fs::path& target, const std::string& suffix, const char* kind)
{
    fs::path name = target;
    name += suffix + kind;
    return name;
}

#ifdef _WIN32
using native_file = HANDLE;
const native_file no_file = INVALID_HANDLE_VALUE;

// The system's text for its last error, "There is not enough space on the
// disk (error 112)".
std::string last_error()
{
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text != nullptr ? text : L"", n);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '
                                || message.back() == L'.'))
        message.pop_back();
    const std::string code = "error " + std::to_string(error);
    return message.empty() ? code : utf8_of(fs::path(message)) + " (" + code + ")";
}

std::string create_new(const fs::path& p, native_file& f)
{
    f = CreateFileW(p.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return f == no_file ? last_error() : std::string();
}

std::string write_all(native_file f, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 26));
        DWORD written = 0;
        if (!WriteFile(f, data, chunk, &written, nullptr))
            return last_error();
        if (written != chunk)
            return short_write;
        data += chunk;
        size -= chunk;
    }
    return {};
}

std::string sync_and_close(native_file f)
{
    const std::string cause = FlushFileBuffers(f) ? std::string() : last_error();
    CloseHandle(f);
    return cause;
}

void close_quietly(native_file f) { CloseHandle(f); }
bool remove_quietly(const fs::path& p) { return DeleteFileW(p.wstring().c_str()) != 0; }

std::string move_over(const fs::path& from, const fs::path& to)
{
    return MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::string()
               : last_error();
}

// A second name for the file that is there, so that it can be put back
// after it was replaced; a copy where the disk has no links. A file that
// cannot be replaced (held open by another program, or read-only) is
// found first: a second name of it could not be removed either.
std::string keep_as(const fs::path& target, const fs::path& kept)
{
    const DWORD attributes = GetFileAttributesW(target.wstring().c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return "it is read-only";
    const HANDLE probe = CreateFileW(target.wstring().c_str(), DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     0, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return last_error();
    CloseHandle(probe);
    if (CreateHardLinkW(kept.wstring().c_str(), target.wstring().c_str(), nullptr)
        || CopyFileW(target.wstring().c_str(), kept.wstring().c_str(), TRUE))
        return {};
    return "its old file cannot be kept aside: " + last_error();
}
#else
using native_file = int;
const native_file no_file = -1;

std::string last_error()
{
    const int error = errno;
    return std::string(std::strerror(error)) + " (error " + std::to_string(error) + ")";
}

std::string create_new(const fs::path& p, native_file& f)
{
    f = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return f < 0 ? last_error() : std::string();
}

std::string write_all(native_file f, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(f, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return last_error();
        if (static_cast<std::size_t>(n) != size)
            return short_write;
        size = 0;
    }
    return {};
}

std::string sync_and_close(native_file f)
{
    std::string cause = ::fsync(f) == 0 ? std::string() : last_error();
    if (::close(f) != 0 && cause.empty())
        cause = last_error();
    return cause;
}

void close_quietly(native_file f) { ::close(f); }
bool remove_quietly(const fs::path& p) { return ::unlink(p.c_str()) == 0; }

std::string move_over(const fs::path& from, const fs::path& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::string() : last_error();
}

std::string keep_as(const fs::path& target, const fs::path& kept)
{
    if (::link(target.c_str(), kept.c_str()) == 0)
        return {};
    std::error_code ec;
    if (fs::copy_file(target, kept, ec))
        return {};
    return "its old file cannot be kept aside: " + ec.message();
}
#endif

// The new file, its bytes gathered into large writes (a PNG encoder hands
// over a few kilobytes at a time).
class fresh_file final : public file_writer {
public:
    explicit fresh_file(native_file f) : file_(f) {}
    ~fresh_file() override
    {
        if (file_ != no_file)
            close_quietly(file_);
    }
    fresh_file(const fresh_file&) = delete;
    fresh_file& operator=(const fresh_file&) = delete;

    void write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        if (buffer_.size() + size > buffer_limit)
            flush();
        if (size >= buffer_limit)
            put(bytes, size);
        else
            buffer_.insert(buffer_.end(), bytes, bytes + size);
    }

    // Everything on the disk, and the file closed.
    void finish()
    {
        flush();
        const native_file f = file_;
        file_ = no_file;
        if (const std::string cause = sync_and_close(f); !cause.empty())
            throw write_failure(cause);
    }

private:
    static constexpr std::size_t buffer_limit = std::size_t{1} << 20;

    void flush()
    {
        put(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    void put(const unsigned char* data, std::size_t size)
    {
        if (const std::string cause = write_all(file_, data, size); !cause.empty())
            throw write_failure(cause);
    }

    native_file file_;
    std::vector<unsigned char> buffer_;
};

// Why nothing can be written at `target`, before trying: a folder that is
// not there, or a folder in the file's place.
std::string unwritable(const fs::path& target)
{
    std::error_code ec;
    const fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return (fs::exists(folder, ec) ? "its folder " + utf8_of(folder) + " is not a folder"
                                       : "its folder " + utf8_of(folder) + " does not exist");
    if (fs::is_directory(target, ec))
        return "it is a folder";
    return {};
}

const char* const nothing_changed = "; no file was changed";

} // namespace

output_files::~output_files() { put_back(); }

void output_files::add(const fs::path& target, const std::string& what, const std::function<void(file_writer&)>& fill)
{
    const std::string name = "cannot write " + what + " " + utf8_of(target) + ": ";
    if (const std::string cause = unwritable(target); !cause.empty())
        throw host_error(name + cause + nothing_changed, exit_bad_input);
    entry e;
    e.target = target;
    e.what = what;
    const std::string suffix = unique_suffix();
    e.fresh = beside(target, suffix, ".part");
    e.kept = beside(target, suffix, ".old");
    native_file f = no_file;
    if (const std::string cause = create_new(e.fresh, f); !cause.empty())
        throw host_error(name + cause + nothing_changed, exit_bad_input);
    try {
        fresh_file out(f);
        fill(out);
        out.finish();
    } catch (const host_error& failure) {
        remove_quietly(e.fresh);
        throw host_error(name + failure.what() + nothing_changed, failure.exit_code);
    } catch (...) {
        remove_quietly(e.fresh);
        throw;
    }
    entries_.push_back(std::move(e));
}

void output_files::add(const fs::path& target, const std::string& what, std::string_view content)
{
    add(target, what, [&](file_writer& out) { out.write(content); });
}

void output_files::commit()
{
    for (entry& e : entries_) {
        std::error_code ec;
        e.had_old = fs::exists(e.target, ec);
        std::string cause = e.had_old ? keep_as(e.target, e.kept) : std::string();
        if (!cause.empty())
            e.had_old = false;
        else
            cause = move_over(e.fresh, e.target);
        if (!cause.empty()) {
            const std::string failed = "cannot write " + e.what + " " + utf8_of(e.target) + ": " + cause;
            const std::string not_back = put_back();
            throw host_error(failed + (not_back.empty() ? nothing_changed : not_back), exit_bad_input);
        }
        e.moved = true;
    }
    for (const entry& e : entries_)
        if (e.had_old)
            remove_quietly(e.kept);
    entries_.clear();
}

std::string output_files::put_back()
{
    std::string not_back;
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
        const std::string name = e->what + " " + utf8_of(e->target);
        if (!e->moved) {
            remove_quietly(e->fresh);
            if (e->had_old)
                remove_quietly(e->kept);
        } else if (e->had_old) {
            if (!move_over(e->kept, e->target).empty())
                not_back += "; " + name + " could not be put back: the old file is kept as " + utf8_of(e->kept);
        } else if (!remove_quietly(e->target)) {
            not_back += "; " + name + " was written and could not be removed";
        }
    }
    entries_.clear();
    return not_back;
}

void replace_file(const fs::path& target, const std::string& what, const std::function<void(file_writer&)>& fill)
{
    output_files files;
    files.add(target, what, fill);
    files.commit();
}

void replace_file(const fs::path& target, const std::string& what, std::string_view content)
{
    replace_file(target, what, [&](file_writer& out) { out.write(content); });
}

} // namespace stand_in
