/*
 * Holds the editor's shared state record, puts it in its starting condition, and keeps the brush
 * id and the brush size in step.
 */
#include "paint/editor_state.h"

#include "paint/editor_buffers.h"
#include "paint/editor_windows.h"

const uint8_t kBrushSizes[kBrushCount] = {1, 2, 3, 4};

EditorState editor{};

void editor_state_init() {
    editor = EditorState{};
    editor.tool = kToolFreehand;
    editor.pen = 1;
    editor.secondPen = 0;
    editor_set_brush(kFirstBrushId);
    editor.planes = 3;
    editor.savedPlanes = 3;
    editor.zoomFactor = 4;
    editor.panelShown = 2;
    editor.pointerOverPicture = 1;
    editor.savedTool = kToolFreehand;
    backgroundMode = 1;
    replayRequested = 0;
}

void editor_set_brush(uint8_t id) {
    editor.brushId = id;
    // Id 42 gives index 2, a 3-pixel square; an id outside 40-43 would index beyond the table.
    editor.brushWidth = editor.brushHeight = kBrushSizes[id - kFirstBrushId];
}
