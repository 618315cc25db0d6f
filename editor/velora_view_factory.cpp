// The editor view factory of the plug-in files. It is built into each file's
// product objects rather than the editor library, since the core, linked
// after the editor, is what calls it.
#include "core/component/velora_view.h"
#include "editor/velora_ui.h"

namespace kl1 {

std::shared_ptr<iview_v1> make_velora_view(std::weak_ptr<icomponent_v1> component)
{
    return std::make_shared<velora_ui>(std::move(component));
}

} // namespace kl1
