// Start-up in its stages. Each stage sets the exit level it reaches and,
// when one of its steps fails, ends the program through exit_program with
// that level. They run in the order below; tests stand the program up by
// running the first few of them after the power-on list.
#pragma once

// Every subsystem's program-wide state back to its power-on values, so
// that a run in a process that ran the program before starts the same.
void program_power_on();

// Too little display memory or no EGA/VGA display: the message, and the
// end with nothing set up.
void startup_check_adapter();
// The title picture and, when it was shown, its three seconds. 1 when the
// whole picture was shown.
int startup_title();
// Level 0: planar mode and the mouse; the windowing tables, palettes,
// screen geometry and the main screen's gadgets and list rows.
void startup_input();
// Level 2: the frame store, the frame screen and the two control panels.
void startup_screens();
// Level 3: the picture files' shared header.
void startup_picture_defaults();
// Level 4: the main window.
void startup_main_window();
// Level 5, then at once 1: the paint editor's resources, then the alert
// and question boxes.
void startup_editor();
// Level 6: the file requester's state.
void startup_requester();
// Still level 6: the pointer, expanded memory, the two callbacks and the
// main screen on show. A title that was not shown ends the run here.
void startup_main_screen(int title_shown);
// Level 7: the digitizer's back-end, and the drive and directory to come
// back to.
void startup_running();
