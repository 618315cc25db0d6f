// The view factory of a program without an editor: the component then has
// no view. A program that links the editor defines make_velora_view there
// instead of linking this file.
#include "core/component/velora_view.h"

namespace kl1 {

std::shared_ptr<iview_v1> make_velora_view(std::weak_ptr<icomponent_v1>) { return {}; }

} // namespace kl1
