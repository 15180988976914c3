// The editor panel's pictures, made at build time from the text pixel maps
// assets/pictures/paint_*.txt (see shell/pictures.h for the layout).
#pragma once
#include <cstdint>

#include "shell/pictures.h"

// Tools, 18 x 18; the rectangle and the ellipse have an outline and a
// filled face.
STOPMO_PICTURE(PaintFreehand);
STOPMO_PICTURE(PaintLine);
STOPMO_PICTURE(PaintFill);
STOPMO_PICTURE(PaintCut);
STOPMO_PICTURE(PaintRectangleOutline);
STOPMO_PICTURE(PaintRectangleFilled);
STOPMO_PICTURE(PaintEllipseOutline);
STOPMO_PICTURE(PaintEllipseFilled);
STOPMO_PICTURE(PaintText);
STOPMO_PICTURE(PaintZoom);
// Brushes: 8 x 9, 8 x 9, 8 x 10, 8 x 10.
STOPMO_PICTURE(PaintBrush1);
STOPMO_PICTURE(PaintBrush2);
STOPMO_PICTURE(PaintBrush3);
STOPMO_PICTURE(PaintBrush4);
// Frames, undo, the switches, clear, palette and exit, 18 x 18.
STOPMO_PICTURE(PaintPreviousFrame);
STOPMO_PICTURE(PaintNewFrame);
STOPMO_PICTURE(PaintNextFrame);
STOPMO_PICTURE(PaintUndo);
STOPMO_PICTURE(PaintFrameMode);
STOPMO_PICTURE(PaintBackgroundMode);
STOPMO_PICTURE(PaintOnionFrames);
STOPMO_PICTURE(PaintOnionBackground);
STOPMO_PICTURE(PaintClear);
STOPMO_PICTURE(PaintLineTest);
STOPMO_PICTURE(PaintColourMode);
STOPMO_PICTURE(PaintPalette);
STOPMO_PICTURE(PaintExit);
// The palette editor: done and reset 18 x 18, the steps 8 x 9, the
// sliders' knob 6 x 7.
STOPMO_PICTURE(PaintDone);
STOPMO_PICTURE(PaintReset);
STOPMO_PICTURE(PaintStepDown);
STOPMO_PICTURE(PaintStepUp);
STOPMO_PICTURE(PaintSliderKnob);
// The zoom panel: 18 x 18, and the arrows 11 x 11.
STOPMO_PICTURE(PaintZoomOut);
STOPMO_PICTURE(PaintZoomIn);
STOPMO_PICTURE(PaintZoomLeave);
STOPMO_PICTURE(PaintArrowUp);
STOPMO_PICTURE(PaintArrowDown);
STOPMO_PICTURE(PaintArrowLeft);
STOPMO_PICTURE(PaintArrowRight);
// The clip library: load 26 x 18, back 18 x 18.
STOPMO_PICTURE(PaintLibraryLoad);
STOPMO_PICTURE(PaintLibraryBack);

#undef PAINT_PICTURE
