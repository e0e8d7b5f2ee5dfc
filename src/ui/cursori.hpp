#pragma once
// Mouse cursors beyond ImGui's own. ImGui 1.86 has no crosshair: the map asks
// for it with this value, and the runner, which sets the window's cursor
// itself, shows the system's crosshair for it.

#include <imgui.h>

namespace carvesta::ui {

inline constexpr ImGuiMouseCursor CURSORE_MIRINO = ImGuiMouseCursor_COUNT;

}  // namespace carvesta::ui
