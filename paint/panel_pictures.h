// The editor panel's pictures, made at build time from the text pixel maps
// assets/pictures/paint_*.txt (see shell/pictures.h for the layout).
#pragma once
#include <cstdint>

#define PAINT_PICTURE(name)                 \
    extern const uint16_t k##name##Data[];  \
    extern const int16_t k##name##Width;    \
    extern const int16_t k##name##Height;   \
    extern const int16_t k##name##Depth;    \
    extern const uint8_t k##name##PlanePick; \
    extern const uint8_t k##name##PlaneOnOff

// Tools, 18 x 18; the rectangle and the ellipse have an outline and a
// filled face.
PAINT_PICTURE(PaintFreehand);
PAINT_PICTURE(PaintLine);
PAINT_PICTURE(PaintFill);
PAINT_PICTURE(PaintCut);
PAINT_PICTURE(PaintRectangleOutline);
PAINT_PICTURE(PaintRectangleFilled);
PAINT_PICTURE(PaintEllipseOutline);
PAINT_PICTURE(PaintEllipseFilled);
PAINT_PICTURE(PaintText);
PAINT_PICTURE(PaintZoom);
// Brushes: 8 x 9, 8 x 9, 8 x 10, 8 x 10.
PAINT_PICTURE(PaintBrush1);
PAINT_PICTURE(PaintBrush2);
PAINT_PICTURE(PaintBrush3);
PAINT_PICTURE(PaintBrush4);
// Frames, undo, the switches, clear, palette and exit, 18 x 18.
PAINT_PICTURE(PaintPreviousFrame);
PAINT_PICTURE(PaintNewFrame);
PAINT_PICTURE(PaintNextFrame);
PAINT_PICTURE(PaintUndo);
PAINT_PICTURE(PaintFrameMode);
PAINT_PICTURE(PaintBackgroundMode);
PAINT_PICTURE(PaintOnionFrames);
PAINT_PICTURE(PaintOnionBackground);
PAINT_PICTURE(PaintClear);
PAINT_PICTURE(PaintLineTest);
PAINT_PICTURE(PaintColourMode);
PAINT_PICTURE(PaintPalette);
PAINT_PICTURE(PaintExit);
// The palette editor: done and reset 18 x 18, the steps 8 x 9, the
// sliders' knob 6 x 7.
PAINT_PICTURE(PaintDone);
PAINT_PICTURE(PaintReset);
PAINT_PICTURE(PaintStepDown);
PAINT_PICTURE(PaintStepUp);
PAINT_PICTURE(PaintSliderKnob);
// The zoom panel: 18 x 18, and the arrows 11 x 11.
PAINT_PICTURE(PaintZoomOut);
PAINT_PICTURE(PaintZoomIn);
PAINT_PICTURE(PaintZoomLeave);
PAINT_PICTURE(PaintArrowUp);
PAINT_PICTURE(PaintArrowDown);
PAINT_PICTURE(PaintArrowLeft);
PAINT_PICTURE(PaintArrowRight);
// The clip library: load 26 x 18, back 18 x 18.
PAINT_PICTURE(PaintLibraryLoad);
PAINT_PICTURE(PaintLibraryBack);

#undef PAINT_PICTURE
