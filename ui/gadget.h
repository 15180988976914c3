// Gadgets: the push buttons, toggle buttons and proportional sliders of the
// screens, with the images, line borders and text labels that make up their
// look. Screens declare all of these as static tables linked by pointers;
// this layer never allocates or frees them. Coordinates are signed pixels.
#pragma once
#include <cstdint>

struct Window;
struct Requester;

// Gadget flags.
constexpr uint16_t kGadgetHighlightMask = 0x0003;  // how a press shows:
constexpr uint16_t kHighlightComplement = 0;       //   colours inverted
constexpr uint16_t kHighlightBox = 1;              //   (no effect)
constexpr uint16_t kHighlightImage = 2;            //   the select render
constexpr uint16_t kHighlightNone = 3;
constexpr uint16_t kGadgetImageRender = 0x0004;    // render is an Image, else a Border
constexpr uint16_t kGadgetSelected = 0x0080;       // toggle state
constexpr uint16_t kGadgetDisabled = 0x0100;       // refused for the run

// Gadget activation.
constexpr uint16_t kActivateOnRelease = 0x0001;  // report the release (gadget up)
constexpr uint16_t kActivateOnPress = 0x0002;    // report the press (gadget down)

// Gadget type; highlighting applies when bit 0 is set.
constexpr uint16_t kGadgetButton = 1;
constexpr uint16_t kGadgetProp = 3;

// PropState flags; the other bits are carried.
constexpr uint16_t kPropAutoKnob = 0x0001;  // clicks beside the knob move it by half a knob
constexpr uint16_t kPropHoriz = 0x0002;
constexpr uint16_t kPropVert = 0x0004;

constexpr uint16_t kNoGadgetId = 0xFFFF;  // never a valid id

struct Image {
    int16_t left, top;       // added to the drawing position
    int16_t width, height;
    int16_t depth;           // planes 0 .. depth - 1 are written
    // For each picked plane in ascending order, each row from the top:
    // ceil(width / 16) words, bit 15 of the first the leftmost pixel.
    const uint16_t* data;
    uint8_t planePick;       // bit p: plane p takes its bits from data
    uint8_t planeOnOff;      // bit p: the value of plane p when it is not picked
    const Image* next;       // drawn at the same position
};

struct Border {
    int16_t left, top;
    uint8_t frontPen;        // line colour
    uint8_t backPen, drawMode;  // not used
    uint8_t count;           // number of points
    const int16_t* points;   // count pairs (x, y)
    const Border* next;
};

struct TextLabel {
    uint8_t frontPen;        // text colour
    uint8_t backPen;         // colour of the box behind the text (draw mode 1)
    uint8_t drawMode;        // 1 = box first; anything else: text only
    int16_t left, top;
    const void* font;        // not used: always the system font
    const char* text;
    const TextLabel* next;
};

struct PropState {
    uint16_t flags;
    uint16_t horizPot, vertPot;      // 0 .. 65535
    uint16_t horizBody, vertBody;    // knob size as a fraction of 65535; 0 = 1 pixel
    int16_t containerWidth, containerHeight;
    uint16_t horizResolution, vertResolution;  // 65535 / container size
    int16_t leftBorder, topBorder;   // the container's origin on the surface
    // The knob box drawn last; width and height are extents (last column
    // = x + width). All 0 before the first drawing.
    int16_t lastKnobX, lastKnobY, lastKnobWidth, lastKnobHeight;
    uint8_t background;              // fills what the knob leaves of the container
};

struct Gadget {
    Gadget* next;
    int16_t left, top;       // relative to the window's left/top
    int16_t width, height;   // the hit area includes left + width and top + height
    uint16_t flags;
    uint16_t activation;
    uint16_t type;
    const void* render;      // Image or Border (the knob's for a proportional gadget), or null
    const Image* selectRender;  // shown while pressed or selected (highlight mode 2)
    const TextLabel* text;
    uint32_t exclusion;      // not used by the layer
    PropState* special;      // a proportional gadget's state
    uint16_t id;
    void* userData;          // not used by the layer
};

// Builders for the screens' static tables.
//
// A solid area of one colour: no data, every plane takes its on/off bit.
constexpr Image solid_image(int16_t width, int16_t height, uint8_t colour) {
    return Image{0, 0, width, height, 3, nullptr, 0, colour, nullptr};
}
// A boolean button shown by its image and complemented while pressed.
constexpr Gadget image_button(int16_t left, int16_t top, int16_t width, int16_t height, const Image* image,
                              uint16_t id, uint16_t activation = kActivateOnRelease,
                              const TextLabel* text = nullptr, Gadget* next = nullptr) {
    return Gadget{next,  left,    top,  width, height,  kGadgetImageRender | kHighlightComplement, activation,
                  kGadgetButton, image, nullptr, text, 0, nullptr, id, nullptr};
}

// A knob box: position and extents (last column = x + w).
struct KnobBox {
    int16_t x, y, w, h;
};

// What the input poll and the gadget code share while the button is held.
struct GadgetTracking {
    int16_t pressed;         // a gadget is pressed
    Gadget* gadget;          // the tracked gadget, or null
    Window* window;          // and its window
    int16_t lastHitX, lastHitY;
    int16_t knobDrag;        // a knob drag is in progress
    int16_t lastDragX, lastDragY;
};
GadgetTracking& gad_tracking();
// Everything cleared: nothing pressed, tracked or dragged.
void gad_tracking_clear();

// Drawing. Positions are on the window's surface unless told otherwise;
// each call hides the pointer for its duration.
void draw_image(Window* window, const Image* image, int16_t x, int16_t y);
// Points are taken relative to window left + dx + border left (and top).
void draw_border(Window* window, const Border* border, int16_t dx, int16_t dy);
// Colour c becomes c xor 7 in the box x .. x + width - 1, y .. y + height - 1.
void draw_complement(Window* window, int16_t x, int16_t y, int16_t width, int16_t height);
void draw_text_labels(Window* window, const TextLabel* label, int16_t dx, int16_t dy);
void gad_render(Window* window, Gadget* gadget);

// Redraws count gadgets (-1: to the end) from the one in the list with the
// same id as gadget; the list is the requester's when one is given.
void gad_refresh(Gadget* gadget, Window* window, Requester* requester, int16_t count);
void win_refresh_gadgets(Window* window);

// Proportional gadgets.
// Where the knob lies along one axis: it covers start .. start + size - 1.
struct KnobSpan {
    int16_t start, size;
};
KnobSpan prop_knob_horiz(const PropState* state);
KnobSpan prop_knob_vert(const PropState* state);
void prop_setup(Window* window, Gadget* gadget);
void prop_draw_knob(Window* window, Gadget* gadget);
void prop_render_knob(Window* window, Gadget* gadget, const KnobBox* box, const KnobBox* old);
void prop_modify(Gadget* gadget, Window* window, Requester* requester, uint16_t flags, uint16_t horizPot,
                 uint16_t vertPot, uint16_t horizBody, uint16_t vertBody, int16_t apply);

// Finding and following the gadget under the pointer. held: the left
// button was already down at the previous poll.
Gadget* gad_find_at(int16_t x, int16_t y, Gadget* first, Window* window, int16_t held);
void gad_track(Window* window, Gadget* gadget, int16_t x, int16_t y, int16_t held);
