// A component file that includes the editor: check_layers must fail.
#include "editor/velora_ui.h"
