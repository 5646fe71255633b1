#pragma once

#include <cstddef>

#include "engine/scene/rect_transform.h"

namespace engine::ui {

// Runs layout: the pass once per frame (the frame's layout step, after LateUpdate) over the
// layout roots that were marked, and an immediate rebuild of one rectangle on request.
//
// A rebuild of a rectangle's subtree:
//   1. horizontal inputs, children before parents (CalculateLayoutInputHorizontal);
//   2. horizontal placement, parents before children, fitters before groups (SetLayout…);
//   3. vertical inputs, children first;   4. vertical placement, parents first.
// So heights can depend on the widths that were just given (wrapped text).
class LayoutRebuilder {
public:
    // Marks the layout root above the rectangle (the outermost ancestor reached through
    // layout groups) for the next pass. Harmless for a rectangle without layout components.
    static void MarkLayoutForRebuild(scene::RectTransform& rect);
    // Lays out the rectangle's subtree now.
    static void ForceRebuildLayoutImmediate(scene::RectTransform& rect);
    // The frame's layout pass: layout groups whose children changed are marked, then every
    // marked root still alive is rebuilt. A rebuild that throws is logged and reported; the
    // other roots are still rebuilt.
    static void RebuildMarked();
    static size_t MarkedCount();
    static bool IsRebuilding();
    // Forgets every mark (a fresh engine).
    static void Clear();
};

}  // namespace engine::ui
