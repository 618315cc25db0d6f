// The files a stand-in host writes over what the user had (pictures,
// projects, the registry, actions): all of a run's files or none. Each is
// written whole beside its target first; only when every one is written do
// they take their targets' places, and when one of those moves fails the
// ones already moved get their old files back. A run that fails anywhere
// therefore leaves every file as it was. Portable: the native tests and the
// fuzz targets build it too.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stand_in {

// Where the bytes of a new file go. write() throws host_error(exit_bad_input)
// with the cause (an error of the system, or a disk that took only part of
// the data) when they cannot all be written.
class file_writer {
public:
    virtual ~file_writer() = default;
    virtual void write(const void* data, std::size_t size) = 0;
    void write(std::string_view text) { write(text.data(), text.size()); }
};

class output_files {
public:
    output_files() = default;
    ~output_files();   // removes whatever was written and not committed
    output_files(const output_files&) = delete;
    output_files& operator=(const output_files&) = delete;

    // Writes the new content of `target` (through `fill`) into a file beside
    // it. `what` names the file for the user ("the image", "the project").
    // host_error(exit_bad_input) "cannot write <what> <target> (<cause>);
    // no file was changed" when it cannot be written; nothing is moved yet.
    void add(const std::filesystem::path& target, const std::string& what,
             const std::function<void(file_writer&)>& fill);
    void add(const std::filesystem::path& target, const std::string& what, std::string_view content);

    // Moves every file added over its target, in the order added. When one
    // cannot take its target's place, the targets already replaced get their
    // old files back and host_error(exit_bad_input) says which failed.
    void commit();

private:
    struct entry {
        std::filesystem::path target, fresh, kept;
        std::string what;
        bool had_old = false;   // kept holds the file that was there
        bool moved = false;
    };
    // Every target as it was, as far as the system lets it: what could not
    // be put back, for the user, or empty.
    std::string put_back();
    std::vector<entry> entries_;
};

// One file on its own, as a set of one.
void replace_file(const std::filesystem::path& target, const std::string& what,
                  const std::function<void(file_writer&)>& fill);
void replace_file(const std::filesystem::path& target, const std::string& what, std::string_view content);

} // namespace stand_in
