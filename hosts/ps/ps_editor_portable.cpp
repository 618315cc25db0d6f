// Trees without Windows have no editor window: the editor cannot be shown,
// and the language is English.
#include "hosts/ps/ps_host_interface.h"

namespace kl1::photoshop {

bool PsOpenEditorModal(Globals*)
{
    set_result(ps::nilHandleErr);
    return false;
}

std::int32_t thread_language() { return language_english; }

} // namespace kl1::photoshop
