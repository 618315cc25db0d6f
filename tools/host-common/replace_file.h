// Files the stand-in hosts write over what the user had: written whole
// beside the old file and then moved over it in one step, so a write that
// fails or is cut short (a full disk, an interrupted run) leaves the old
// file as it was.
#pragma once

#include <filesystem>
#include <functional>

namespace stand_in {

// `write` fills the new file it is given (in the target's folder); that file
// then replaces `target`. A failure of either step removes the new file and
// throws host_error(exit_bad_input) naming the target (a failure of `write`
// keeps its own text, told of the target instead of the new file).
void replace_file(const std::filesystem::path& target,
                  const std::function<void(const std::filesystem::path& fresh)>& write);

} // namespace stand_in
