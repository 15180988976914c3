// The panel's gadget records and the chains each layout links from them.
#include "paint/panel_layout.h"

#include <cstddef>
#include <initializer_list>

#include "paint/editor_buffers.h"
#include "paint/editor_state.h"
#include "paint/panel.h"
#include "paint/panel_pictures.h"
#include "paint/tools.h"
#include "shell/main_layout.h"
#include "shell/pictures.h"
#include "ui/gadget.h"

namespace {

#define PICTURE(name) STOPMO_IMAGE(name, 0, 0)
// The gadget records hold pointers to these images, so they must last as long as the records do.
const Image freehandImage = PICTURE(PaintFreehand);
const Image lineImage = PICTURE(PaintLine);
const Image fillImage = PICTURE(PaintFill);
const Image cutImage = PICTURE(PaintCut);
const Image textImage = PICTURE(PaintText);
const Image zoomImage = PICTURE(PaintZoom);
const Image brushImages[kBrushCount] = {PICTURE(PaintBrush1), PICTURE(PaintBrush2), PICTURE(PaintBrush3),
                                        PICTURE(PaintBrush4)};
const Image previousImage = PICTURE(PaintPreviousFrame);
const Image newFrameImage = PICTURE(PaintNewFrame);
const Image nextImage = PICTURE(PaintNextFrame);
const Image undoImage = PICTURE(PaintUndo);
const Image clearImage = PICTURE(PaintClear);
const Image paletteImage = PICTURE(PaintPalette);
const Image exitImage = PICTURE(PaintExit);
const Image doneImage = PICTURE(PaintDone);
const Image resetImage = PICTURE(PaintReset);
const Image stepDownImage = PICTURE(PaintStepDown);
const Image stepUpImage = PICTURE(PaintStepUp);
const Image knobImage = PICTURE(PaintSliderKnob);
const Image zoomOutImage = PICTURE(PaintZoomOut);
const Image zoomInImage = PICTURE(PaintZoomIn);
const Image zoomLeaveImage = PICTURE(PaintZoomLeave);
const Image arrowUpImage = PICTURE(PaintArrowUp);
const Image arrowDownImage = PICTURE(PaintArrowDown);
const Image arrowLeftImage = PICTURE(PaintArrowLeft);
const Image arrowRightImage = PICTURE(PaintArrowRight);
const Image libraryLoadImage = PICTURE(PaintLibraryLoad);
const Image libraryBackImage = PICTURE(PaintLibraryBack);

// Each colour place is a plain box of its picture colour (display colour
// 8 + c): no data, every plane from its on/off bit.
constexpr Image colour_box(uint8_t c) { return Image{0, 0, 18, 18, 4, nullptr, 0, uint8_t(8 + c), nullptr}; }
// Indexed by picture colour: colour_place takes the image with its own number.
const Image colourImages[8] = {colour_box(0), colour_box(1), colour_box(2), colour_box(3),
                               colour_box(4), colour_box(5), colour_box(6), colour_box(7)};

constexpr Gadget button(int16_t left, int16_t top, int16_t width, int16_t height, const Image* image, uint16_t id,
                        uint16_t activation) {
    return image_button(left, top, width, height, image, id, activation);
}
// Answers as the button goes down. The tools, colours and brushes use this kind, and the palette
// editor looks for its colour gadgets in gadget-down messages, so changing a gadget's kind means
// changing where its message is handled.
constexpr Gadget press(int16_t left, int16_t top, const Image* image, uint16_t id) {
    return button(left, top, 18, 18, image, id, kActivateOnPress);
}
// Answers when the button is let go over the gadget; the palette editor expects done, reset and
// the steps as gadget-up messages.
constexpr Gadget release(int16_t left, int16_t top, const Image* image, uint16_t id) {
    return button(left, top, 18, 18, image, id, kActivateOnRelease);
}

Gadget freehandGadget = press(13, 3, &freehandImage, kGadFreehand);
Gadget lineGadget = press(33, 3, &lineImage, kGadLine);
Gadget fillGadget = press(53, 3, &fillImage, kGadFill);
Gadget cutGadget = press(73, 3, &cutImage, kGadCut);
// The rectangle and ellipse have no image until shape_gadget_pictures gives them one, so that has
// to run before the panel is first drawn. Their left edges, 13 and 33, and their top, 23, are
// repeated as plain numbers in the gadget handler's shape code and must change together with it.
Gadget rectangleGadget = press(13, 23, nullptr, kGadRectangle);
Gadget ellipseGadget = press(33, 23, nullptr, kGadEllipse);
Gadget textGadget = press(53, 23, &textImage, kGadText);
Gadget zoomGadget = press(73, 23, &zoomImage, kGadZoom);
Gadget previousGadget = release(95, 3, &previousImage, kGadPreviousFrame);
Gadget newFrameGadget = release(115, 3, &newFrameImage, kGadNewFrame);
Gadget nextGadget = release(135, 3, &nextImage, kGadNextFrame);
Gadget undoGadget = release(157, 3, &undoImage, kGadUndo);
// This gadget and the line-test switch start without an image as well; mode_gadget_pictures sets
// both.
Gadget backgroundGadget = release(177, 3, nullptr, kGadBackground);
Gadget clearGadget = release(157, 23, &clearImage, kGadClear);
Gadget lineTestGadget = release(177, 23, nullptr, kGadLineTest);
Gadget paletteGadget = release(299, 3, &paletteImage, kGadPalette);
Gadget exitGadget = release(299, 23, &exitImage, kGadExit);

constexpr Gadget colour_place(uint8_t c) {
    // Four places to a row: colour 6 is column 2, row 1, so 219 + 40 = 259 and 3 + 20 = 23. The
    // handler's colour_chosen works back from the press position with the same spacing, not from
    // the id.
    return press(int16_t(219 + 20 * (c % 4)), int16_t(3 + 20 * (c / 4)), &colourImages[c], uint16_t(kGadColour0 + c));
}
// The index, the colour and the id less kGadColour0 are the same number, which lets add_colours
// take the first n.
Gadget colourGadgets[8] = {colour_place(0), colour_place(1), colour_place(2), colour_place(3),
                           colour_place(4), colour_place(5), colour_place(6), colour_place(7)};

// The heights 9, 9, 10 and 10 add up to 38, which fills the inside of the 40-row frame. The ids
// must run on from kGadBrush1 without a gap, as the handler tests them as a range.
Gadget brushGadgets[kBrushCount] = {
    button(3, 3, 8, 9, &brushImages[0], kGadBrush1, kActivateOnPress),
    button(3, 12, 8, 9, &brushImages[1], kGadBrush1 + 1, kActivateOnPress),
    button(3, 21, 8, 10, &brushImages[2], kGadBrush1 + 2, kActivateOnPress),
    button(3, 31, 8, 10, &brushImages[3], kGadBrush1 + 3, kActivateOnPress),
};

// The palette editor. A colour's pot is its value times 1024; the knob is
// 6 of the slider's 74 pixels.
constexpr uint16_t kKnobBody = 5314;
// The knob's share of the full range is 6 / 74 x 65535 = 5313.6, rounded to 5314. The pots start
// at 0 and are set from the palette when the palette editor opens.
constexpr PropState slider_state() {
    return PropState{kPropHoriz | kPropNoBorder, 0, 0, kKnobBody, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSliderTrack};
}
// One state for each slider, and not constant: the palette editor writes the pots straight into
// these records.
PropState sliderStates[3] = {slider_state(), slider_state(), slider_state()};
// The gadget lies one pixel inside the track that panel_draw fills: columns 108 to 181 of 107 to
// 182. It answers on press, so that the palette editor can follow the drag from its start.
constexpr Gadget slider(int16_t top, PropState* state, uint16_t id) {
    return Gadget{nullptr, 108, top, 74, 7, kGadgetImageRender | kHighlightNone, kActivateOnPress, kGadgetProp,
                  &knobImage, nullptr, nullptr, 0, state, id, nullptr};
}
Gadget paletteDoneGadget = release(299, 23, &doneImage, kGadPaletteDone);
Gadget paletteResetGadget = release(299, 3, &resetImage, kGadPaletteReset);
Gadget redSlider = slider(7, &sliderStates[0], kGadRedSlider);
Gadget greenSlider = slider(19, &sliderStates[1], kGadGreenSlider);
Gadget blueSlider = slider(31, &sliderStates[2], kGadBlueSlider);
// Down lies left of its slider and up to the right. The ids alternate down, up from kGadRedDown
// on, and the palette editor works out both slider and direction from that order.
Gadget stepGadgets[6] = {
    button(95, 6, 8, 9, &stepDownImage, kGadRedDown, kActivateOnRelease),
    button(187, 6, 8, 9, &stepUpImage, kGadRedUp, kActivateOnRelease),
    button(95, 18, 8, 9, &stepDownImage, kGadGreenDown, kActivateOnRelease),
    button(187, 18, 8, 9, &stepUpImage, kGadGreenUp, kActivateOnRelease),
    button(95, 30, 8, 9, &stepDownImage, kGadBlueDown, kActivateOnRelease),
    button(187, 30, 8, 9, &stepUpImage, kGadBlueUp, kActivateOnRelease),
};

// The zoom panel.
Gadget zoomOutGadget = release(73, 3, &zoomOutImage, kGadZoomOut);
Gadget zoomInGadget = release(93, 3, &zoomInImage, kGadZoomIn);
Gadget zoomLeaveGadget = release(73, 23, &zoomLeaveImage, kGadZoomLeave);
// Has the same id as the normal panel's undo, at another place; the handler tells the two apart by
// editor.zoomActive.
Gadget zoomUndoGadget = release(93, 23, &undoImage, kGadUndo);
// The arrows are 11 x 11, each one pixel inside a 13 x 13 outline of group L: this one at 149, 4
// in the outline at 148, 3.
Gadget zoomUpGadget = button(149, 4, 11, 11, &arrowUpImage, kGadZoomUp, kActivateOnRelease);
Gadget zoomLeftGadget = button(136, 17, 11, 11, &arrowLeftImage, kGadZoomLeft, kActivateOnRelease);
Gadget zoomRightGadget = button(162, 17, 11, 11, &arrowRightImage, kGadZoomRight, kActivateOnRelease);
Gadget zoomDownGadget = button(149, 30, 11, 11, &arrowDownImage, kGadZoomDown, kActivateOnRelease);

// The clip library's panel, and the library record no chain holds.
Gadget libraryCutGadget = release(131, 14, &cutImage, kGadLibraryCut);
Gadget libraryLoadGadget = button(151, 14, 26, 18, &libraryLoadImage, kGadLibraryLoad, kActivateOnRelease);
Gadget libraryBackGadget = release(179, 14, &libraryBackImage, kGadLibraryBack);
// Lies exactly where the cut gadget does and shows the same image, but can be reached just through
// panel_gadget, by its id.
Gadget libraryGadget = release(73, 3, &cutImage, kGadLibrary);

// Chains are built into this list and linked in its order.
Gadget* chain[48];
size_t chainLength = 0;

// The list must have room for the longest chain, the normal one in colour: 8 colours, 6 single
// gadgets, 8 tools, 3 frame gadgets and 4 brushes make 29 of its 48 places.
void add(Gadget* g) { chain[chainLength++] = g; }
void add_colours(int n) {
    for (int c = 0; c < n; ++c) add(&colourGadgets[c]);
}
void add_brushes() {
    for (Gadget& g : brushGadgets) add(&g);
}

void add_normal() {
    bool lineTest = editor.lineTestMode != 0;
    // The flag means editing the background in colour work alone; in line test it leaves the chain
    // as it is.
    bool background = backgroundMode && !lineTest;
    // The two colours of line test match the limit in colour_chosen, and the palette gadget goes
    // with the other six.
    add_colours(lineTest ? 2 : 8);
    if (!lineTest) add(&paletteGadget);
    add(&exitGadget);
    add(&undoGadget);
    add(&backgroundGadget);
    add(&clearGadget);
    if (!background) add(&lineTestGadget);
    for (Gadget* g : {&ellipseGadget, &rectangleGadget, &textGadget, &fillGadget, &lineGadget, &freehandGadget,
                      &cutGadget, &zoomGadget})
        add(g);
    // With the background on show there is no frame to step from, so these three go, as the
    // line-test switch did above; panel_groups drops their frames under the same condition.
    if (!background) {
        add(&newFrameGadget);
        add(&previousGadget);
        add(&nextGadget);
    }
    add_brushes();
}

void add_palette_editor() {
    add_colours(8);
    add(&paletteDoneGadget);
    add(&paletteResetGadget);
    add(&blueSlider);
    add(&greenSlider);
    add(&redSlider);
    for (Gadget& g : stepGadgets) add(&g);
}

void add_zoom() {
    // Follows the same rule as the normal panel, so that changing to the zoom keeps the same
    // choice of colours.
    add_colours(editor.lineTestMode ? 2 : 8);
    for (Gadget* g : {&zoomLeftGadget, &zoomRightGadget, &zoomDownGadget, &zoomUpGadget, &zoomInGadget,
                      &zoomOutGadget, &zoomLeaveGadget, &zoomUndoGadget})
        add(g);
    add_brushes();
}

void add_library() {
    add(&libraryLoadGadget);
    add(&libraryCutGadget);
    add(&libraryBackGadget);
}

// Every record, for looking one up by id whatever the layout: the normal
// panel's first, so that undo (26) is found there.
Gadget* const everyGadget[] = {
    &freehandGadget,  &lineGadget,        &fillGadget,         &cutGadget,          &rectangleGadget,
    &ellipseGadget,   &textGadget,        &zoomGadget,         &previousGadget,     &newFrameGadget,
    &nextGadget,      &undoGadget,        &backgroundGadget,   &clearGadget,        &lineTestGadget,
    &paletteGadget,   &exitGadget,        &colourGadgets[0],   &colourGadgets[1],   &colourGadgets[2],
    &colourGadgets[3], &colourGadgets[4], &colourGadgets[5],   &colourGadgets[6],   &colourGadgets[7],
    &brushGadgets[0], &brushGadgets[1],   &brushGadgets[2],    &brushGadgets[3],    &paletteDoneGadget,
    &paletteResetGadget, &redSlider,      &greenSlider,        &blueSlider,         &stepGadgets[0],
    &stepGadgets[1],  &stepGadgets[2],    &stepGadgets[3],     &stepGadgets[4],     &stepGadgets[5],
    &zoomOutGadget,   &zoomInGadget,      &zoomLeaveGadget,    &zoomUndoGadget,     &zoomUpGadget,
    &zoomLeftGadget,  &zoomRightGadget,   &zoomDownGadget,     &libraryCutGadget,   &libraryLoadGadget,
    &libraryBackGadget, &libraryGadget,
};

}  // namespace

// Rebuilds the links from scratch at each call. The layouts share records such as the colours and
// brushes, so building one chain breaks up the one returned before, and just the latest may be in
// use by the window.
Gadget* panel_chain(uint8_t layout) {
    chainLength = 0;
    switch (layout) {
        case kLayoutPaletteEditor:
            add_palette_editor();
            break;
        case kLayoutZoom:
            add_zoom();
            break;
        case kLayoutLibrary:
            add_library();
            break;
        // Takes in kLayoutNormalFromZoom too, which has the same gadgets as the normal layout.
        default:
            add_normal();
            break;
    }
    // Each layout adds at least three gadgets, so the first and last places used below are filled.
    for (size_t i = 0; i + 1 < chainLength; ++i) chain[i]->next = chain[i + 1];
    chain[chainLength - 1]->next = nullptr;
    return chain[0];
}

// Picks the frames for the gadgets panel_chain links, from the same layout and mode flags. The two
// must change together, or a gadget would stand without a frame or a frame stay empty.
uint16_t panel_groups(uint8_t layout) {
    constexpr uint16_t kNormal = kGroupA | kGroupB | kGroupC | kGroupD | kGroupE | kGroupF | kGroupG | kGroupH |
                                 kGroupI | kGroupJ;
    switch (layout) {
        case kLayoutPaletteEditor:
            return kGroupA | kGroupG | kGroupH | kGroupI | kGroupJ | kGroupK;
        case kLayoutZoom:
            // Group G already holds frames for the first two colours, at 218 and 238, so line test
            // can do without the full grid of group H.
            return editor.lineTestMode ? uint16_t(kGroupA | kGroupB | kGroupG | kGroupL)
                                       : uint16_t(kGroupA | kGroupB | kGroupG | kGroupH | kGroupL);
        case kLayoutLibrary:
            return kGroupA | kGroupM;
        default:
            if (editor.lineTestMode) return kGroupA | kGroupB | kGroupC | kGroupD | kGroupE | kGroupF | kGroupG | kGroupJ;
            // Group D holds the frame-step places and the number's field, group F the place of the
            // line-test switch; neither has a gadget while the background is edited.
            if (backgroundMode) return uint16_t(kNormal & ~(kGroupD | kGroupF));
            return kNormal;
    }
}

// Returns the first match in the list's order, so the shared undo id gives the normal panel's
// record even during the zoom. An id without a record, such as 9, gives null.
Gadget* panel_gadget(uint16_t id) {
    for (Gadget* g : everyGadget)
        if (g->id == id) return g;
    return nullptr;
}

// Sets the image pointers without drawing; the new faces show at the next refresh of the gadgets.
// The switch takes its face from lineTest, but the background gadget from editor.lineTestMode, so
// that field must already hold the new mode when this is called, or the two faces disagree.
void mode_gadget_pictures(uint16_t lineTest) {
    static const Image lineTestImage = PICTURE(PaintLineTest);
    static const Image colourModeImage = PICTURE(PaintColourMode);
    lineTestGadget.render = lineTest ? &colourModeImage : &lineTestImage;
    background_gadget_picture();
}

void background_gadget_picture() {
    // Static because the gadget keeps the image's address after this returns.
    static const Image frameModeImage = PICTURE(PaintFrameMode);
    static const Image backgroundModeImage = PICTURE(PaintBackgroundMode);
    static const Image onionFramesImage = PICTURE(PaintOnionFrames);
    static const Image onionBackgroundImage = PICTURE(PaintOnionBackground);
    // Four faces from two flags: in line test backgroundMode picks between the onion-skin
    // pictures, otherwise between the frame and background ones.
    if (editor.lineTestMode)
        backgroundGadget.render = backgroundMode ? &onionBackgroundImage : &onionFramesImage;
    else
        backgroundGadget.render = backgroundMode ? &backgroundModeImage : &frameModeImage;
}

void shape_gadget_pictures() {
    static const Image rectangleOutline = PICTURE(PaintRectangleOutline);
    static const Image rectangleFilledImage = PICTURE(PaintRectangleFilled);
    static const Image ellipseOutline = PICTURE(PaintEllipseOutline);
    static const Image ellipseFilledImage = PICTURE(PaintEllipseFilled);
    // Just the pointers change here; shape_tool calls this first and then refreshes both gadgets
    // by selecting the tool.
    rectangleGadget.render = rectangleFilled ? &rectangleFilledImage : &rectangleOutline;
    ellipseGadget.render = ellipseFilled ? &ellipseFilledImage : &ellipseOutline;
}
