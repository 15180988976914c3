// The interface pictures: data made at build time from the text pixel maps
// in assets/pictures/, one map per picture.
//
// For a picture NAME: kNAMEData in the layout an Image reads (for each
// picked plane in ascending order, each row, ceil(width / 16) words, bit 15
// the leftmost pixel), and kNAMEWidth, kNAMEHeight, kNAMEDepth,
// kNAMEPlanePick and kNAMEPlaneOnOff for the Image record that shows it.
//
// For a pointer NAME: kNAMEData holds four colour planes of sixteen one-word
// rows and then a fifth plane, left clear, that the pointer code fills with
// the opacity mask when the image is set; hence it is not const. Colour 0 is
// transparent. kNAMEWidth, kNAMEHeight, kNAMEDepth (4), kNAMEHotX, kNAMEHotY.
#pragma once
#include <cstdint>

// The Image record that shows picture NAME at (left, top) from where it is
// drawn, and the same with another image drawn after it.
#define STOPMO_IMAGE_THEN(name, left, top, then)                                                  \
    Image {                                                                                       \
        left, top, k##name##Width, k##name##Height, k##name##Depth, k##name##Data,                \
            k##name##PlanePick, k##name##PlaneOnOff, then                                         \
    }
#define STOPMO_IMAGE(name, left, top) STOPMO_IMAGE_THEN(name, left, top, nullptr)

#define STOPMO_PICTURE(name)                \
    extern const uint16_t k##name##Data[];  \
    extern const int16_t k##name##Width;    \
    extern const int16_t k##name##Height;   \
    extern const int16_t k##name##Depth;    \
    extern const uint8_t k##name##PlanePick; \
    extern const uint8_t k##name##PlaneOnOff

#define STOPMO_POINTER(name)              \
    extern uint16_t k##name##Data[];      \
    extern const int16_t k##name##Width;  \
    extern const int16_t k##name##Height; \
    extern const int16_t k##name##Depth;  \
    extern const int16_t k##name##HotX;   \
    extern const int16_t k##name##HotY

// The main screen's six picture buttons, three planes (colours 0-7).
STOPMO_PICTURE(PencilPaper);    // 59 x 48: draw and edit
STOPMO_PICTURE(Brush);          // 57 x 48: the paint editor
STOPMO_PICTURE(Clapperboard);   // 74 x 47: capture
STOPMO_PICTURE(Dustbin);        // 56 x 47: clear the movie
STOPMO_PICTURE(ExitDoor);       // 60 x 51: leave the program
STOPMO_PICTURE(FilingCabinet);  // 77 x 47: load and save

// Beside the speed slider, three planes: slow on the left, fast on the right.
STOPMO_PICTURE(Snail);  // 32 x 30
STOPMO_PICTURE(Hare);   // 32 x 30

// Transport buttons, 23 x 24, and the slider's notch buttons, 17 x 16: one
// plane of data into plane 0 with plane 2 always set, so colours 4 and 5.
STOPMO_PICTURE(PlayLooped);
STOPMO_PICTURE(StepForward);
STOPMO_PICTURE(StepBack);
STOPMO_PICTURE(FastForward);
STOPMO_PICTURE(Play);
STOPMO_PICTURE(Stop);
STOPMO_PICTURE(Rewind);
STOPMO_PICTURE(NotchLeft);
STOPMO_PICTURE(NotchRight);

// The list's scroll arrows, 26 x 23, planes 0 and 2 (colours 0, 1, 4, 5).
STOPMO_PICTURE(ListUp);
STOPMO_PICTURE(ListDown);

// The speed slider's knob, 10 x 12, three planes.
STOPMO_PICTURE(SpeedKnob);

// The yes/no question: the question mark fills the box (85 x 121), the tick
// (27 x 26) is the yes button, the cross (25 x 25) the no button.
STOPMO_PICTURE(QuestionMark);
STOPMO_PICTURE(Tick);
STOPMO_PICTURE(Cross);

// The player panel's own pictures, in colours 0 and 1 only (the panel
// shows in the movie's frame colours): exit 23 x 24, the faster and slower
// notches 32 x 33, the speed slider's knob 12 x 16, and the face toggle's
// two, 35 x 34: the dial leads to the speed face, the film strip back to
// the transport face.
STOPMO_PICTURE(PlayerExit);
STOPMO_PICTURE(PlayerFaster);
STOPMO_PICTURE(PlayerSlower);
STOPMO_PICTURE(PlayerKnob);
STOPMO_PICTURE(FaceSpeedDial);
STOPMO_PICTURE(FaceFilm);

// The capture panel, three planes: grab, take, exit and the mode toggle's
// two faces (film strip for frames, landscape for the background), 23 x 24,
// and the level buttons, 13 x 13, in colours 4 and 5 like the transport
// buttons; the level slider's knob, 8 x 11, and the bright and dark marks
// under the level buttons, 13 x 11, on the panel's colour 3.
STOPMO_PICTURE(CaptureGrab);
STOPMO_PICTURE(CaptureTake);
STOPMO_PICTURE(CaptureExit);
STOPMO_PICTURE(CaptureModeFrame);
STOPMO_PICTURE(CaptureModeBackground);
STOPMO_PICTURE(LevelUp);
STOPMO_PICTURE(LevelDown);
STOPMO_PICTURE(LevelKnob);
STOPMO_PICTURE(Bright);
STOPMO_PICTURE(Dark);

// The file requester: scroll arrows 14 x 13, cancel 24 x 25, save and load
// 21 x 23, the drive button 46 x 37 and the folder beside them, 48 x 41;
// three planes.
STOPMO_PICTURE(ReqScrollUp);
STOPMO_PICTURE(ReqScrollDown);
STOPMO_PICTURE(ReqCancel);
STOPMO_PICTURE(ReqSave);
STOPMO_PICTURE(ReqLoad);
STOPMO_PICTURE(ReqDrive);
STOPMO_PICTURE(ReqFolder);

// Pointers.
STOPMO_POINTER(ArrowPointer);      // hot spot at the tip, (0, 0)
STOPMO_POINTER(WatchPointer);      // 13 x 15, busy; hot spot (0, 0)
STOPMO_POINTER(CrossHairPointer);  // the paint editor's; hot spot at the centre, (6, 6)

// STOPMO_PICTURE stays for the other screens' picture lists.
#undef STOPMO_POINTER
