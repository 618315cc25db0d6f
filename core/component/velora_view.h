// What the velora component needs of its editor view, without the core
// depending on the editor: the editor's view class implements velora_view
// beside iview_v1 (the component finds it by a dynamic cast), and the editor
// library defines make_velora_view. Until an editor is linked in,
// velora_view_default.cpp defines a factory that makes no view.
#pragma once

#include <cstddef>
#include <memory>

#include "core/framework/image.h"
#include "core/framework/iview.h"

namespace kl1 {

class icomponent_v1;

class velora_view {
public:
    // A rendered preview frame; the view copies what it needs before it returns.
    virtual void update_preview(std::shared_ptr<image> result) = 0;
    // The file name of a LUT slot (0..4) changed; the view shows it again.
    virtual void update_lut_name(int slot) = 0;

protected:
    ~velora_view() = default;
};

// Makes the editor view of a velora component, or an empty pointer when the
// plug-in file carries no editor. Defined exactly once per program.
std::shared_ptr<iview_v1> make_velora_view(std::weak_ptr<icomponent_v1> component);

} // namespace kl1
