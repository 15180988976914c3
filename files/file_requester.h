// The file requester: the one dialog through which a movie is chosen for
// loading or saving, and a clip or background picture for the paint
// editor. A box inside the caller's window with a six-line list, its
// scroll bar and arrows, a name typed from the keyboard, a drive button,
// cancel, save and load.
#pragma once
#include <cstdint>

struct RequesterState;
struct Window;

// Gadget ids of the requester.
constexpr uint16_t kReqNameId = 32674;
constexpr uint16_t kReqCancelId = 32672;
constexpr uint16_t kReqListId = 32677;
constexpr uint16_t kReqScrollUpId = 32678;
constexpr uint16_t kReqScrollDownId = 32679;
constexpr uint16_t kReqScrollBarId = 32680;
constexpr uint16_t kReqDriveId = 32681;
constexpr uint16_t kReqBodyId = 32682;
constexpr uint16_t kReqSaveId = 32683;
constexpr uint16_t kReqLoadId = 32684;

// Runs the requester in window on state. 1 when the user confirmed with
// save or load and the name is not empty once its blanks are cut (then
// requester_save_mode tells which); 0 after cancel, with an empty name,
// or when either argument is null.
int file_requester_run(RequesterState* state, Window* window);

// Whether the save button is in the requester: the paint editor takes it
// out while it asks for a file to load.
void requester_show_save(int shown);
